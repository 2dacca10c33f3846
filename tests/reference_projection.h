// Line3f in its plain form, straight from the rules: the library's
// apply_matrix_f, the trivial rejection, the five planes with their own
// distances, the projection and the plain rasteriser. The fast paths (shared
// end points, whole-solid rejection) must give the same page.
#pragma once

void Line3fReference(float x0, float y0, float z0, float x1, float y1, float z1);
