// Registration of the UI library's QML types.
#pragma once

namespace qml
{
/// Registers the C++ parts of the LumentaUI module (the singleton `Ui`, for versions 2.0 and 2.1), the "TessaraUI"
/// 1.0 types `ImageItem` and `MenuItem`, and the resources of the program's QML tree. An engine then needs only the
/// import path "qrc:/qml" (QmlWidget adds it). Safe to call more than once; GUI thread, before any QML loads.
void registerUiTypes();
} // namespace qml
