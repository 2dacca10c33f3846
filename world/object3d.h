// Convex wireframe solids: faces (planes with outward unit normals) and edge
// lines tied to the one or two faces they border. Drawing shows a line when
// one of its faces is turned towards the eye, which removes the hidden lines
// of a convex body. The same planes answer the segment penetration test.
// Line end points are baked through the matrix current when they are added;
// face data is stored exactly as given.
#pragma once

struct Object3dFace {
  float Normal[3];  // unit length, outwards
  float Distance;   // Normal . Point; x is outside when Normal . x - Distance > 0
  float Point[3];   // a point on the face, as given
  int Visible;      // scratch: turned towards the eye at the latest draw
};

struct Object3dLine {
  int Face1;
  int Face2;        // equal to Face1 for a line decorating one face
  float Start[3];
  float End[3];
  int Colour;       // the colour requested when added; 255 inherits at draw time
};

struct CameraPoint;

struct Object3d {
  Object3dFace* Faces;  // owned; capacity fixed at creation, not stored
  Object3dLine* Lines;  // owned
  int NumLines;
  int NumFaces;
  // Drawing aids, kept beside the lines as they are added: the distinct end
  // points of the lines, and for each line the indices of its two ends, so
  // that a corner shared by several edges is transformed and projected once
  // per draw. Owned; sized for two points a line.
  int (*LineEnds)[2];
  int NumPoints;
  CameraPoint* Points;      // each point's transform, valid in the draw stamped on it
  unsigned int* PointDraw;  // the draw that last transformed each point
  float BoundMin[3];        // the box round every line end point
  float BoundMax[3];
};

// Tells one draw's transformed points from the last one's.
struct Object3dState {
  unsigned int DrawNumber;
};
extern Object3dState Object3dDraws;
extern Object3d* CObj;  // the solid under construction; owns nothing

Object3d* CreateObject3d(int faces, int lines);  // becomes CObj; the caller owns it
void co3dAddFace(float nx, float ny, float nz, float px, float py, float pz);
void co3dAddLine(int face1, int face2, float x1, float y1, float z1, float x2, float y2, float z2);
void DrawObject3d(Object3d* object);  // under the current matrix
// 0: the segment a-b certainly misses; 1: it penetrates, or no single face
// plane rules it out (conservative near edges and corners).
int QueryPenetration(const Object3d* object, const float* a, const float* b);
void FreeObject3d(Object3d* object);  // null is fine

// The six faces of the cube spanning -1..1, in the order +x, -x, +y, -y, +z, -z,
// each through the point at distance 1 along its normal.
void co3dAddCubeFaces();
