/*
 * Asks for one date in a modal dialog and hands it back to the caller of Pergunta. showEvent puts
 * the calendar on today, and the OK button passes the selected day to ValidaDataNovoCarregamento.
 * A non-empty answer is shown as a message and the dialog stays open; an empty one leads to
 * accept(), after which Pergunta reads the date from the dialog.
 */
#include "retail/ui/frm_pe_data_carregto.h"

#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "retail/carregamento_operacoes.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

QString TfrmPEDataCarregto::Caption()
{
    return u":: Pronta Entrega - Data ::"_s;
}

TfrmPEDataCarregto::TfrmPEDataCarregto(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TfrmPEDataCarregto"_s);
    setWindowTitle(Caption());
    // A title without window buttons: the date is always answered.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto *l = new QVBoxLayout(this);
    lblTexto = new QLabel(u"Defina a data para o novo carregamento gerado"_s, this);
    l->addWidget(lblTexto);
    cxcalData = new QCalendarWidget(this);
    cxcalData->setObjectName(u"cxcalData"_s);
    cxcalData->setLocale(localeBrasil());
    l->addWidget(cxcalData);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    cxbtnOKData = new QPushButton(u"OK"_s, this);
    cxbtnOKData->setObjectName(u"cxbtnOKData"_s);
    cxbtnOKData->setDefault(true);
    connect(cxbtnOKData, &QPushButton::clicked, this, &TfrmPEDataCarregto::cxbtnOKDataClick);
    botoes->addWidget(cxbtnOKData);
    l->addLayout(botoes);
}

TfrmPEDataCarregto::~TfrmPEDataCarregto() = default;

QDate TfrmPEDataCarregto::Pergunta(QWidget *parent)
{
    TfrmPEDataCarregto janela(parent);
    // The result of exec() is not looked at: with reject() empty, the accept() in the OK handler
    // is what ends the prompt.
    janela.exec();
    return janela.data();
}

QDate TfrmPEDataCarregto::data() const
{
    return cxcalData->selectedDate();
}

void TfrmPEDataCarregto::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set on each show, so a dialog shown again starts from today and not from an earlier pick.
    cxcalData->setSelectedDate(QDate::currentDate());
    cxcalData->setFocus();
}

void TfrmPEDataCarregto::cxbtnOKDataClick()
{
    const QString recusa = ValidaDataNovoCarregamento(data(), QDate::currentDate());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    accept();
}

void TfrmPEDataCarregto::reject() {}

} // namespace tarvo::retail
