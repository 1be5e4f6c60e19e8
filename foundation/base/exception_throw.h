// Shared body of the exceptions' Throw functions with a format.
#pragma once

#include <cstdarg>

#include "foundation/base/KTRef.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/va_call.h"

// In a variadic function whose last named parameter is `format`: formats the message, throws
// Exception with it and releases the message on the way out.
#define KT_THROW_FORMATTED(Exception, format)                                                  \
  do {                                                                                         \
    ::ktfoundation::base::KTRef<::ktfoundation::data::IKTString> kt_message;                   \
    KT_VA_CALL(                                                                                \
        format, kt_arguments,                                                                  \
        kt_message = ::ktfoundation::data::IKTString::CreateWithFormat(format, kt_arguments)); \
    throw Exception(kt_message.Get());                                                         \
  } while (0)
