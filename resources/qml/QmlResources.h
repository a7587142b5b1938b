// The QML tree compiled into the program: one call registers all of its resource files.
#pragma once

/// Registers every resource file of the QML tree ("qrc:/qml/..."). Safe to call more than once. Outside any
/// namespace, as the registration functions of the resource compiler are.
void initQmlResources();
