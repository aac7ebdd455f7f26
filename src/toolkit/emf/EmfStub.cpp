#include "toolkit/Picture.h"

namespace tk {
// Until the player lands, an EMF file is an empty picture.
std::shared_ptr<const PictureData> LoadEmfPicture(const QByteArray&) { return nullptr; }
}  // namespace tk
