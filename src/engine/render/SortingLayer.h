#pragma once
// The sorting layers of the game, in drawing order (the first is drawn
// first, under the others). "Default" is always one of them, with id 0;
// the host sets the others (the build setting render.sorting.layers). A
// renderer draws by its layer, then by its order within the layer.
#include <string>
#include <vector>

namespace gs {

class SortingLayer {
public:
    // Sets the layers in drawing order; "Default" is added first when the
    // list does not name it. Ids are kept for names seen before.
    static void SetLayers(const std::vector<std::string>& names);
    static std::vector<std::string> LayerNames();

    // The id of the layer `name`, or -1 for no such layer (the engine then
    // keeps a renderer on "Default").
    static int NameToID(const std::string& name);
    // The name of the layer with `id`, or "" for none.
    static std::string IDToName(int id);
    // The layer's place in the drawing order (0 for the first), or 0 for
    // an unknown id (as "Default" when it is first).
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(const std::string& name) { return GetLayerValueFromID(NameToID(name)); }
};

}  // namespace gs
