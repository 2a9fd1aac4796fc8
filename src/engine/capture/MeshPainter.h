#pragma once
// Draws triangles with a colour and a texture coordinate at each corner,
// the way a UI or sprite shader shows them: each pixel is the texture's
// sample times the colour interpolated between the corners.
//
// Triangles cover the pixels whose centres they hold, without smoothing,
// as a GPU draws them: those of one mesh meet without seams and overlap in
// their order (a shadow copy beneath its graphic). Runs of triangles in one
// colour that map the texture alike (the two of a quad) are drawn as one
// path; a colour other than white, or colours that differ between the
// corners, are multiplied in on a small layer under the triangles' box.
//
// Textures are turned into Cairo surfaces once per painter (one painter
// draws one frame). A texture that does not decode draws as plain white.
//
// What a script can hand in is checked here: triangles that name missing
// vertices or have corners that are not finite are left out.
#include <cairo.h>
#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <vector>

namespace gs {

class Texture2D;

class MeshPainter {
public:
    struct Vertex {
        glm::dvec2 position;  // picture pixels, y down
        glm::vec4 color;      // straight RGBA, each 0..1
        glm::vec2 uv;         // texture coordinates, v up
    };
    // What is drawn: the mesh's colours, or its shape alone (opaque white
    // wherever the mesh covers a texel that is not fully see-through), the
    // form a stencil mask takes.
    enum class Mode { Color, Shape };

    MeshPainter() = default;
    ~MeshPainter();
    MeshPainter(const MeshPainter&) = delete;
    MeshPainter& operator=(const MeshPainter&) = delete;

    // `triangles` holds three indices into `vertices` for each triangle;
    // `texture` nullptr draws the colours alone.
    void Draw(cairo_t* cr, const std::vector<Vertex>& vertices, const std::vector<int>& triangles,
              const std::shared_ptr<Texture2D>& texture, Mode mode = Mode::Color);

    // The texture as a Cairo surface (premultiplied, top row first), or
    // nullptr when it has no pixels.
    cairo_surface_t* Surface(const std::shared_ptr<Texture2D>& texture, Mode mode = Mode::Color);

private:
    struct Entry {
        std::shared_ptr<Texture2D> texture;  // keeps the key's address taken
        cairo_surface_t* surface = nullptr;
    };
    std::map<std::pair<const Texture2D*, Mode>, Entry> mSurfaces;
};

}  // namespace gs
