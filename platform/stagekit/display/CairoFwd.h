#pragma once
// The cairo drawing context type, declared without cairo's header so that
// display classes can offer drawing hooks; only .cpp files include cairo.h.
typedef struct _cairo cairo_t;
