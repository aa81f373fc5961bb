/*
 * Previews which customers receive a given product in a given load. The load and product codes can
 * be typed or picked in search windows, and both ways end in the same four fields, which
 * btnImprimirClick checks and turns into a query and a report. The load search reports back
 * through a registered callback while it runs. The product search stays open on its own, so
 * aguardaProduto_ marks the wait and the choice is read when this window becomes active again.
 */
#include "logistics/ui/frm_rel_pro_x_cli_por_rom.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "logistics/regras/produtos_clientes_romaneio.h"
#include "receivables/ui/frm_pesq_viagem.h"
#include "stock/tdm_est.h"
#include "stock/ui/stock_windows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Identifies this window to the load search. The mode and the destination must be set with the
// same key, or the chosen load would not be matched to the callback.
const QString modoChamada = u"RelProXCliPorRom"_s;

} // namespace

TfrmRelProXCliPorRom::TfrmRelProXCliPorRom(QWidget *parent)
    : TfrmRelProXCliPorRom(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelProXCliPorRom::TfrmRelProXCliPorRom(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmRelProXCliPorRom"_s);
    setWindowTitle(u":: Produtos X Cliente por Romaneio ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Builds one row of code, search button and description, and stores the new widgets in the
    // members passed by reference. Those pointers are null until their row is built, so the
    // validator and the connections have to come later.
    const auto linha = [this](QLineEdit *&codigo, const QString &nomeCodigo, QPushButton *&botao,
                              const QString &nomeBotao, const QString &dica,
                              QLineEdit *&descricao, const QString &nomeDescricao) {
        auto *h = new QHBoxLayout;
        codigo = new QLineEdit(this);
        codigo->setObjectName(nomeCodigo);
        codigo->setMaximumWidth(110);
        botao = new QPushButton(u"..."_s, this);
        botao->setObjectName(nomeBotao);
        botao->setToolTip(dica);
        descricao = new QLineEdit(this);
        descricao->setObjectName(nomeDescricao);
        descricao->setReadOnly(true);
        descricao->setMinimumWidth(320);
        h->addWidget(codigo);
        h->addWidget(botao);
        h->addWidget(descricao, 1);
        return h;
    };
    form->addRow(u"Romaneio de Carga"_s, linha(edtNum, u"edtNum"_s, btnPesqRom, u"btnPesqRom"_s,
                                               u"Pesquisar Alt + P"_s, edtItinerario,
                                               u"edtItinerario"_s));
    form->addRow(u"Produto"_s, linha(edtCodProd, u"edtCodProd"_s, btnPesqProd, u"btnPesqProd"_s,
                                     u"Pesquisar"_s, edtDescricao, u"edtDescricao"_s));
    // Lets in digits or nothing, so letters and signs never reach toInt. A number too large for
    // int still passes here and converts to 0.
    edtNum->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtNum));
    btnPesqRom->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(u"Im&primir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    layout->addStretch();
    connect(edtNum, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtNumExit(); }); });
    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] {
        ui::guarded([this] {
            // edtCodProdExit looks up whatever the field holds, so the blank case is stopped here;
            // otherwise just passing through an empty field would raise the "Produto não
            // cadastrado" message.
            if (!edtCodProd->text().trimmed().isEmpty())
                edtCodProdExit();
        });
    });
    connect(btnPesqRom, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqRomClick(); }); });
    connect(btnPesqProd, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqProdClick(); }); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

TfrmRelProXCliPorRom::~TfrmRelProXCliPorRom()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Watches for the return from the product window. The base class handles the event first, and the
// flag keeps ordinary activations from overwriting the fields.
bool TfrmRelProXCliPorRom::event(QEvent *e)
{
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate && aguardaProduto_)
        ui::guarded([this] { tomaProdutoEscolhido(); });
    return r;
}

void TfrmRelProXCliPorRom::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Shows the itinerary of the typed load. No value means that the load does not exist: both fields
// are cleared and the focus returns. A load found with an empty itinerary is still accepted.
void TfrmRelProXCliPorRom::edtNumExit()
{
    const QString numero = edtNum->text().trimmed();
    if (numero.isEmpty())
        return;
    const std::optional<QString> itinerario =
        ItinerarioDaCarga(db_, db::currentCompany(), numero.toInt());
    if (!itinerario) {
        MensagemSistema(u"Número de Romaneio inválido"_s, u"I"_s);
        // clear() does not raise editingFinished, so emptying the field does not start this check
        // again.
        edtNum->clear();
        edtItinerario->clear();
        edtNum->setFocus();
        return;
    }
    edtItinerario->setText(*itinerario);
}

// Returns whether the product exists, so that btnImprimirClick can stop. After a failure the typed
// code stays in the field for correction, unlike the load number.
bool TfrmRelProXCliPorRom::edtCodProdExit()
{
    const std::optional<QString> descricao =
        DescricaoDoProduto(db_, db::currentCompany(), edtCodProd->text());
    if (!descricao) {
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        edtCodProd->setFocus();
        return false;
    }
    edtDescricao->setText(*descricao);
    return true;
}

// The destination is registered before the search runs, since the choice arrives during executa.
// The callback fills the number and calls edtNumExit itself, because setText does not raise
// editingFinished.
void TfrmRelProXCliPorRom::btnPesqRomClick()
{
    receivables::TfrmPesqComposicao::ModoChamada() = modoChamada;
    receivables::TfrmPesqComposicao::DefineDestino(modoChamada, [this](int romId) {
        edtNum->setText(QString::number(romId));
        edtNumExit();
    });
    receivables::TfrmPesqComposicao busca(db_, this);
    receivables::TfrmPesqViagem::executa(busca);
    // The callback captures this window, so it is removed once the search ends; left registered,
    // it could be called after the window is gone.
    receivables::TfrmPesqComposicao::DefineDestino(modoChamada, nullptr);
}

// Opens the product window and returns without waiting for a choice. The flag is raised only when
// the window did open, so a failed opening leaves nothing pending.
void TfrmRelProXCliPorRom::btnPesqProdClick()
{
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.left = 10;
    modo.top = 0;
    if (!ui::windowOpener().open(u"TF_tabProd"_s, modo)) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return;
    }
    aguardaProduto_ = true;
}

void TfrmRelProXCliPorRom::tomaProdutoEscolhido()
{
    // Lowered before anything else, so one opening gives one attempt: later activations do not
    // copy the product again, even when this one finds nothing.
    aguardaProduto_ = false;
    stock::Tdm_est *est = stock::programStockModule();
    // The choice is the current record of the shared stock module. The module may not exist, or
    // its product table may be closed or empty, and the fields then stay untouched.
    if (!est || !est->tbProd.Active() || est->tbProd.IsEmpty())
        return;
    const db::Field &codigo = est->tbProd.FieldByName(u"COD_PROD"_s);
    // A null or zero code counts as no choice, so a product typed earlier is kept.
    if (codigo.IsNull() || codigo.AsLargeInt() == 0)
        return;
    edtCodProd->setText(QString::number(codigo.AsLargeInt()));
    edtDescricao->setText(est->tbProd.FieldByName(u"DESCRICAO"_s).AsString());
}

// Checks the load number before the product, and puts the focus on the field that is missing.
void TfrmRelProXCliPorRom::btnImprimirClick()
{
    if (edtNum->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Número do Romaneio"_s, u"I"_s);
        edtNum->setFocus();
        return;
    }
    if (edtCodProd->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Código do Produto"_s, u"I"_s);
        edtCodProd->setFocus();
        return;
    }
    // Looks the product up again, so the description in the heading belongs to the code now in the
    // field, even if the code was changed since the last lookup.
    if (!edtCodProdExit())
        return;
    const int romId = edtNum->text().trimmed().toInt();
    const db::RowSet linhas = ConsultaProdutosClientesPorRomaneio(db_, db::currentCompany(), romId,
                                                                  edtCodProd->text());
    if (linhas.isEmpty()) {
        MensagemSistema(u"Produto sem movimentação neste romaneio !"_s, u"I"_s);
        return;
    }
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    CabecalhoProdutosClientes c;
    c.empresa = empresa.corporateName;
    // Joins code and description: code 15 with the description "CAFE" gives "15-CAFE".
    c.produto = edtCodProd->text().trimmed() + u"-"_s + edtDescricao->text();
    c.romId = romId;
    c.emissao = db::DataHoraServidor(db_);
    report::ShowPreview(RelatorioProdutosClientesPorRomaneio(linhas, c),
                        u":: Produto X Clientes por Romaneio ::"_s, this);
}

} // namespace tarvo::logistics
