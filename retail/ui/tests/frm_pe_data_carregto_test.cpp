#include "retail/ui/frm_pe_data_carregto.h"
#include "retail/ui/frm_pe_encerramento.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

// The prompt opens on today and closes only through "OK" on today or later; yesterday is
// refused with the message and Esc does nothing.
TEST(TfrmPEDataCarregto, OnlyTodayOrLaterClosesThePrompt)
{
    const QDate hoje = QDate::currentDate();
    struct Caso {
        int dias;
        bool aceita;
    };
    for (const Caso c : {Caso{-1, false}, Caso{0, true}, Caso{1, true}}) {
        SCOPED_TRACE(c.dias);
        tarvo::testing::ScriptedMessages boxes;
        TfrmPEDataCarregto w;
        w.show();
        EXPECT_EQ(w.windowTitle(), u":: Pronta Entrega - Data ::"_s);
        EXPECT_EQ(w.data(), hoje);
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        if (c.dias == 0)
            tarvo::testing::expectFitsClerkScreens(&w, u"pe_data_carregto"_s);
        w.cxcalData->setSelectedDate(hoje.addDays(c.dias));
        w.reject();
        EXPECT_TRUE(w.isVisible());
        w.cxbtnOKData->click();
        EXPECT_EQ(w.isVisible(), !c.aceita);
        EXPECT_EQ(w.result() == QDialog::Accepted, c.aceita);
        EXPECT_EQ(boxes.texts(),
                  c.aceita ? QStringList()
                           : QStringList{u"Data escolhida deve ser maior ou igual a data de "
                                         "hoje!"_s});
    }
}

// The closing asks the next load's date through this prompt and gets the date chosen in it.
TEST(TfrmPEDataCarregto, IsTheClosingsNextLoadDatePrompt)
{
    const QDate amanha = QDate::currentDate().addDays(1);
    QTimer responde;
    responde.setInterval(10);
    QObject::connect(&responde, &QTimer::timeout, [amanha] {
        if (auto *d = qobject_cast<TfrmPEDataCarregto *>(QApplication::activeModalWidget());
            d && d->isVisible()) {
            d->cxcalData->setSelectedDate(amanha);
            d->cxbtnOKData->click();
        }
    });
    responde.start();
    EXPECT_EQ(TfrmPEEncerramento::PerguntaDataNovoCarregamento()(nullptr), amanha);
}
