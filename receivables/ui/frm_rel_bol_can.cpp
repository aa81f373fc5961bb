#include "receivables/ui/frm_rel_bol_can.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/relatorio_boletos.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

QString TfrmRelBolCan::Caption()
{
    return u":: Boletos Cancelados ::"_s;
}

TfrmRelBolCan::TfrmRelBolCan(QWidget *parent)
    : TfrmRelBolCan(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelBolCan::TfrmRelBolCan(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmRelBolCan"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    empresa_ = db::currentCompany();
    auto *layout = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    filtros.cria(this, grade, db_, empresa_, usuario.userCode);
    filtros.edtBanco->installEventFilter(this);
    auto *tipo = new QGroupBox(u"Tipo de Pesquisa - Data"_s, this);
    tipo->setObjectName(u"wwrgTipo"_s);
    auto *lt = new QHBoxLayout(tipo);
    rbDataEmissao = new QRadioButton(u"Data Emissão "_s, tipo);
    rbDataCancelamento = new QRadioButton(u"Data Cancelamento "_s, tipo);
    rbDataEmissao->setChecked(true);
    lt->addWidget(rbDataEmissao);
    lt->addWidget(rbDataCancelamento);
    grade->addWidget(tipo, 3, 0, 1, 4);
    layout->addLayout(grade);
    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    layout->addStretch();
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    for (const auto &[tecla, acao] : {std::pair{Qt::Key_Escape, 0}, std::pair{Qt::Key_F1, 1}}) {
        auto *a = new QAction(this);
        a->setShortcut(QKeySequence(tecla));
        a->setShortcutContext(Qt::WindowShortcut);
        if (acao == 0)
            connect(a, &QAction::triggered, this, &QWidget::close);
        else
            connect(a, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
        addAction(a);
    }
}

bool TfrmRelBolCan::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == filtros.edtBanco && event->type() == QEvent::FocusOut)
        ui::guarded([this] { filtros.bancoDeixado(db_, empresa_); });
    return QWidget::eventFilter(watched, event);
}

void TfrmRelBolCan::btnImprimirClick()
{
    const QDate inicio = filtros.wwdtpIni->date(), fim = filtros.wwdtpFim->date();
    // the search still runs: the message only warns
    if (fim < inicio)
        MensagemSistema(u"Data Invalida"_s, u"I"_s);
    const int tipo = rbDataCancelamento->isChecked() ? 1 : 0;
    const db::RowSet boletos = SP_ERP_CONSBOLCANCELADO(db_, {.PCOD_EMP = empresa_,
                                                             .PCOD_FIL = filtros.filial(),
                                                             .PCOD_BAN = filtros.banco(),
                                                             .PCOD_CAR = filtros.carteira(),
                                                             .PDT_INICIO = inicio,
                                                             .PDT_FINAL = fim,
                                                             .PTIPO = tipo});
    if (boletos.isEmpty()) {
        MensagemSistema(u"Não existem boletos cancelados"_s, u"I"_s);
        return;
    }
    CabecalhoBoletosCancelados c;
    c.filial = filtros.cbbFilial->currentText();
    c.banco = filtros.edtBanco->text();
    c.carteira = filtros.cbbCarteiras->currentText();
    c.inicio = inicio;
    c.fim = fim;
    c.tituloPeriodo =
        tipo == 1 ? u"Período - Data Cancelamento :"_s : u"Período - Data Emissão :"_s;
    report::ShowPreview(RelatorioBoletosCancelados(boletos, c), Caption(), this);
}

} // namespace tarvo::receivables
