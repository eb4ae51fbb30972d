#pragma once

namespace vcl {

// From now on the application's windows paint only once they have an image to paint on: Qt's
// own widgets paint through painters that could not begin, and crash, where a window grown far
// past the screen had no memory for its image. Once for each application; again does nothing.
void paintOnlyWithAnImage();

} // namespace vcl
