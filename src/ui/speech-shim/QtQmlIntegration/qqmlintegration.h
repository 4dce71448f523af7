#pragma once

// Stands in for Qt Quick's header, which Debian's Qt TextToSpeech header
// includes without its package depending on it. The one macro that header
// uses there only tags the class for QML's type registry: it is read by Qt's
// meta-object compiler when Qt itself is built and means nothing to a C++
// compiler, so it is empty here. Used only when the real header is missing.
#ifndef QML_ELEMENT
#define QML_ELEMENT
#endif
