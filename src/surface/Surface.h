// The solvent-accessible surface as the servo tick, the view and the tools use it: build, worker and queries.
#pragma once
#include "molecule/Atom.h"
#include "molecule/AtomLinkedList.h"
#include "molecule/Cone.h"
#include "molecule/IntersectionPoint.h"
#include "molecule/Protein.h"
#include "surface/CapacityStop.h"
#include "surface/ProgressWindow.h"
#include "surface/SurfaceWorker.h"
