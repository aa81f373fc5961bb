/*
 * Checks how configured device names and system queue names merge into one ordered list of
 * printers, and how a single name is resolved to a device, file or queue.
 */
#include "framework/report/raw_printer_list.h"

#include <gtest/gtest.h>

using namespace tarvo::report;
using namespace Qt::StringLiterals;

TEST(RawPrinterList, Lpt1FirstThenTheDevicesThenTheQueuesEachWithItsDestination)
{
    // Six names give four entries: the blank one is dropped, /dev/usb/lp0 appears in both lists
    // but is kept once, and LPT1 moves from third place to the front.
    const QList<RawPrinterChoice> list = ListaImpressorasTexto(
        {u"/dev/usb/lp0"_s, u" "_s, u"LPT1"_s, u"/tmp/nf.prn"_s}, {u"matricial"_s, u"/dev/usb/lp0"_s});
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list.at(0).caption, u"LPT1"_s);
    EXPECT_EQ(list.at(0).destination.kind, RawDestination::Kind::Device);
    EXPECT_EQ(list.at(1).caption, u"/dev/usb/lp0"_s);
    EXPECT_EQ(list.at(1).destination.kind, RawDestination::Kind::Device);
    EXPECT_EQ(list.at(2).destination.kind, RawDestination::Kind::File);
    EXPECT_EQ(list.at(3).caption, u"matricial"_s);
    EXPECT_EQ(list.at(3).destination.kind, RawDestination::Kind::Queue);
    EXPECT_EQ(list.at(3).destination.target, u"matricial"_s);

    // A name found among the queues is a queue; the next one is not among them and its /dev path
    // makes it a device.
    EXPECT_EQ(DestinoImpressoraTexto(u"matricial"_s, {u"matricial"_s}).kind,
              RawDestination::Kind::Queue);
    EXPECT_EQ(DestinoImpressoraTexto(u"/dev/usb/lp1"_s, {u"matricial"_s}).kind,
              RawDestination::Kind::Device);
}
