/*
 * Asks for a customer, branch, movement types and period, then queries and previews that
 * customer's order history. The window derives straight from QWidget, so it wires its own buttons,
 * footer and status text. The customer field drives a side path: left empty, it opens a separate
 * lookup window held in consulta_, and when this window becomes active again the chosen code is
 * copied back and checked as if typed. Printing validates the fields in turn before running
 * SP_ERP_HISTORICO_CLIENTE.
 */
#include "reports/ui/tr_hist_cliente.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/app/sql_filters.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/customer_history.h"
#include "reports/report_forms.h"
#include "reports/ui/forma_antiga.h"
#include "reports/ui/opcoes_relatorio.h"
#include "sales/ui/f_con_cliente.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

QDateEdit *dataHistorico(QWidget *parent, const QString &nome)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(nome);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setCalendarPopup(true);
    return edit;
}

app::LookupScope escopoHistorico(db::Database &db)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return app::lookupScope(db, db::currentCompany(), user.userCode);
}

} // namespace

TR_Hist_cliente::TR_Hist_cliente(QWidget *parent)
    : TR_Hist_cliente(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TR_Hist_cliente::TR_Hist_cliente(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"R_Hist_cliente"_s);
    setWindowTitle(Caption());
    // The window frees itself on close, so it has to live on the heap, and a raw pointer kept to
    // it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *raiz = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    raiz->addLayout(form);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setMaximumWidth(80);
    // At most nine digits, so the largest code, 999999999, fits the toInt in imprime. Zero digits
    // is also valid input, which matters: QLineEdit sends editingFinished only for acceptable
    // text, and an empty field has to reach Edit1Exit to open the lookup.
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), Edit1));
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(u"DBEdit1"_s);
    DBEdit1->setReadOnly(true);
    DBEdit1->setMinimumWidth(300);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(Edit1);
    cliente->addWidget(DBEdit1, 1);
    form->addRow(u"Cliente"_s, cliente);
    cbdiv = new QComboBox(this);
    cbdiv->setObjectName(u"cbdiv"_s);
    cbdiv->setMinimumWidth(300);
    form->addRow(u"Filial"_s, cbdiv);
    cxckhbxTipoMovto = new TRyCheckCombo(this);
    cxckhbxTipoMovto->setObjectName(u"cxckhbxTipoMovto"_s);
    cxckhbxTipoMovto->setDelimiter(u","_s);
    cxckhbxTipoMovto->setMinimumWidth(300);
    form->addRow(u"Tipo de Movimento"_s, cxckhbxTipoMovto);
    wwrdgTipoData = new TOpcoesRelatorio(u"wwrdgTipoData"_s, u"Tipo de Data"_s,
                                         {u"Data do Pedido"_s, u"Data de Entrega"_s}, 2, this);
    form->addRow(wwrdgTipoData);
    chkCancelados = new QCheckBox(u"Inclui pedidos cancelados"_s, this);
    chkCancelados->setObjectName(u"chkCancelados"_s);
    form->addRow(chkCancelados);
    auto *periodo = new QGroupBox(u"Período"_s, this);
    auto *linha = new QHBoxLayout(periodo);
    wwdtpIni = dataHistorico(periodo, u"wwdtpIni"_s);
    wwdtpFim = dataHistorico(periodo, u"wwdtpFim"_s);
    linha->addWidget(new QLabel(u"De"_s, periodo));
    linha->addWidget(wwdtpIni);
    linha->addWidget(new QLabel(u"Até"_s, periodo));
    linha->addWidget(wwdtpFim);
    linha->addStretch();
    form->addRow(periodo);
    auto *botoes = new QHBoxLayout;
    btnImprime = new QPushButton(u"&Imprime"_s, this);
    btnImprime->setObjectName(u"btnImprime"_s);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch();
    for (QPushButton *b : {btnImprime, btnAjuda, btnFechar})
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    stbPainel0 = RodapeFormaAntiga(this, raiz, StatusBar1, btnAjuda);
    // When focus moves away, focusWidget() already names the widget that receives it.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        // Leaving for "&Fechar" neither looks the customer up nor opens the lookup.
        if (QApplication::focusWidget() != btnFechar)
            ui::guarded([this] { Edit1Exit(); });
    });
    connect(btnImprime, &QPushButton::clicked, this, [this] { btnImprimeClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

TR_Hist_cliente::~TR_Hist_cliente()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The lookup is created without a parent, so no parent frees it. The QPointer reads null if it
    // is already gone, and deleting null does nothing.
    delete consulta_;
}

QString TR_Hist_cliente::Caption()
{
    return u":: Histórico do Cliente ::"_s;
}

void TR_Hist_cliente::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; returning
    // here keeps the user's choices from being reset.
    if (event->spontaneous())
        return;
    const app::LookupScope scope = escopoHistorico(db_);
    PreencheComboFiliais(db_, scope, true, cbdiv);
    cbdiv->setCurrentIndex(cbdiv->count() > 0 ? 0 : -1);
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    PreencheCheckComboTiposMovimento(db_, scope, saidas, false, true, cxckhbxTipoMovto);
    // Ticks the first two types and clears the rest; a list of one gets just that one.
    for (int i = 0; i < cxckhbxTipoMovto->count(); ++i)
        cxckhbxTipoMovto->setChecked(i, i < 2);
    wwrdgTipoData->setItemIndex(0);
    // Both dates start at the database server's day, not the workstation's.
    const QDate hoje = db::DataServidor(db_).date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

void TR_Hist_cliente::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Coming back from the lookup activates this window, which is the moment to collect its
    // result.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        tomaClienteDaConsulta();
}

void TR_Hist_cliente::tomaClienteDaConsulta()
{
    // There is nothing to take while no lookup exists or no customer has been picked in it.
    if (!consulta_ || consulta_->CodCli() <= 0)
        return;
    Edit1->setText(QString::number(consulta_->CodCli()));
    // Deletion waits for the event loop, so the lookup can finish any event it is still handling.
    // Setting the text does not emit editingFinished, hence the direct call below that fetches the
    // name.
    consulta_->deleteLater();
    ui::guarded([this] { Edit1Exit(); });
}

// Returns true just when a customer was found and its name shown. An empty field and an unknown
// code both clear the old name, so it cannot stand beside another code.
bool TR_Hist_cliente::Edit1Exit()
{
    const QString texto = Edit1->text().trimmed();
    if (texto.isEmpty()) {
        DBEdit1->clear();
        if (!consulta_) {
            consulta_ = new sales::TF_conCliente(db_, nullptr);
            // The lookup must outlive its own closing, because tomaClienteDaConsulta reads CodCli
            // from it afterwards.
            consulta_->setAttribute(Qt::WA_DeleteOnClose, false);
            consulta_->setWindowFlag(Qt::Window);
            consulta_->show();
        }
        return false;
    }
    const std::optional<QString> nome =
        app::NomeFantasiaCliente(db_, db::currentCompany(), texto.toLongLong());
    if (!nome) {
        DBEdit1->clear();
        MensagemSistema(u"Cliente não cadastrado"_s, u"I"_s);
        Edit1->setFocus();
        return false;
    }
    DBEdit1->setText(*nome);
    return true;
}

bool TR_Hist_cliente::btnImprimeClick()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    // Removes the wait text whether imprime previewed or refused.
    stbPainel0->clear();
    return impresso;
}

bool TR_Hist_cliente::imprime()
{
    // Equal dates pass and mean a single day.
    if (wwdtpIni->date() > wwdtpFim->date()) {
        MensagemSistema(u"A data inicial é maior que a data final"_s, u"I"_s);
        wwdtpIni->setFocus();
        return false;
    }
    if (Edit1->text().trimmed().isEmpty()) {
        MensagemSistema(u"Cliente não informado!"_s, u"I"_s);
        Edit1->setFocus();
        return false;
    }
    const QString tipos = TextoLista(app::MontaFiltroTiposMovimento(cxckhbxTipoMovto->text()));
    // With nothing ticked the list text comes out as a bare pair of brackets, which is how an
    // empty choice is recognised.
    if (tipos == u"()"_s) {
        MensagemSistema(u"Selecione pelo menos um Tipo de Movimento!"_s, u"I"_s);
        return false;
    }
    stbPainel0->setText(u"Aguarde pesquisando ..."_s);
    // Designated initializers must keep the order in which the struct declares its members. The
    // date option maps to 1 for delivery; the order date, or no selection, gives 0.
    const db::RowSet rows =
        SP_ERP_HISTORICO_CLIENTE(db_, {.PCOD_EMP = db::currentCompany(),
                                       .PCOD_DIV = CodigoItem(cbdiv->currentText()),
                                       .PCOD_CLI = Edit1->text().trimmed().toInt(),
                                       .PTIPO_MOVTO = tipos,
                                       .PDT_INI = wwdtpIni->date(),
                                       .PDT_FIM = wwdtpFim->date(),
                                       .PCANCELADOS = chkCancelados->isChecked() ? u"S"_s : u"N"_s,
                                       .PTIPO_DATA = wwrdgTipoData->ItemIndex() == 1 ? 1 : 0});
    if (rows.isEmpty()) {
        MensagemSistema(u"Não há informação no período e filtros informados!"_s, u"I"_s);
        return false;
    }
    // The heading repeats the filters as text and carries the server's time.
    const CabecalhoHistorico cab{cbdiv->currentText(), cxckhbxTipoMovto->text(),
                                 TextoPeriodo(wwdtpIni->date(), wwdtpFim->date()),
                                 db::DataHoraServidor(db_)};
    report::ShowPreview(DesenhaHistoricoCliente(rows, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
