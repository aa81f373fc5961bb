#pragma once
#include "pch_widgets.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "framework/testing/qt_printers.h"
