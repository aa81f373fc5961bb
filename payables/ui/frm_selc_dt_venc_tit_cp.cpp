/*
 * Runs a modal calendar dialog that gives its caller one date. EscolheVencimentoTituloCP builds it
 * on the stack, centres it and reads DataVencimento once exec() returns, without looking at the
 * dialog's result. The constructor presets that field with today and OK overwrites it, so closing
 * with Escape still yields a valid date.
 */
#include "payables/ui/frm_selc_dt_venc_tit_cp.h"

#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

TfrmSelcDtVencTitCP::TfrmSelcDtVencTitCP(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TfrmSelcDtVencTitCP"_s);
    setWindowTitle(Caption());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    auto *l = new QVBoxLayout(this);
    auto *texto = new QLabel(u"Defina a data de Vencimento do Título do\nContas a Pagar:"_s, this);
    texto->setObjectName(u"lblTexto"_s);
    QFont f = texto->font();
    f.setBold(true);
    texto->setFont(f);
    l->addWidget(texto);
    calendario = new QCalendarWidget(this);
    calendario->setObjectName(u"dtnDataVencimento"_s);
    calendario->setGridVisible(true);
    calendario->setLocale(localeBrasil());
    calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    l->addWidget(calendario);
    cxbtnOKDtaVenc = new QPushButton(u"OK"_s, this);
    cxbtnOKDtaVenc->setObjectName(u"cxbtnOKDtaVenc"_s);
    cxbtnOKDtaVenc->setDefault(true);
    l->addWidget(cxbtnOKDtaVenc);
    connect(cxbtnOKDtaVenc, &QPushButton::clicked, this, [this] { cxbtnOKDtaVencClick(); });
    DataVencimento = QDate::currentDate();
}

QString TfrmSelcDtVencTitCP::Caption()
{
    return u":: Data Vencimento Título CP ::"_s;
}

void TfrmSelcDtVencTitCP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; skipping
    // them keeps the day already picked.
    if (!event->spontaneous())
        FormShow();
}

void TfrmSelcDtVencTitCP::FormShow()
{
    calendario->setSelectedDate(QDate::currentDate());
}

void TfrmSelcDtVencTitCP::cxbtnOKDtaVencClick()
{
    const QDate escolhida = calendario->selectedDate();
    // Both branches end in accept(), so an invalid selection warns and falls back to today instead
    // of holding the user here.
    if (escolhida.isValid()) {
        DataVencimento = escolhida;
    } else {
        MensagemSistema(u"Falha ao alterar a data de Vencimento do título do Contas a Pagar!"
                        " Inserindo data atual..."_s,
                        u"E"_s);
        DataVencimento = QDate::currentDate();
    }
    accept();
}

QDate EscolheVencimentoTituloCP(QWidget *parent)
{
    TfrmSelcDtVencTitCP d(parent);
    d.adjustSize();
    // adjustSize() has to come first, since rect() supplies the half size subtracted here: with a
    // 1920x1080 area at the origin and a 300x260 dialog, (959,539) minus (149,129) puts the corner
    // at (810,410).
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        d.move(tela->availableGeometry().center() - d.rect().center());
    d.exec();
    return d.DataVencimento;
}

} // namespace tarvo::payables
