/*
 * Collects a branch, a manufacturer, an export type and dates, and has a NeoGrid text file
 * generated from them. The constructor fills the lists, and cbbTipoExpChange then fits the period
 * box to the chosen type. On Gerar, ToolButton3Click gets a checked request from pedido, asks for
 * the file path and runs the export. Whether GroupBox4 is hidden is shared state: pedido reads it
 * to know if a customer export goes by period.
 */
#include "integrations/ui/frm_integ_neogrid.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "integrations/parametros_neogrid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;
using T = TipoArquivoNeoGrid;

QComboBox *lista(QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumContentsLength(34);
    return c;
}

QGroupBox *grupo(QWidget *pai, const QString &titulo, QWidget *conteudo)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    conteudo->setParent(g);
    l->addWidget(conteudo);
    l->addStretch();
    return g;
}

// Created without a parent; adding it to the layout of GroupBox4 gives it one.
QDateEdit *campoData(const char *nome)
{
    auto *d = new QDateEdit(QDate::currentDate());
    d->setObjectName(QLatin1String(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

} // namespace

TfrmIntegNeoGrid::TfrmIntegNeoGrid(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"TfrmIntegNeoGrid"_s);
    // Titled by its menu row: a window without a title cannot be told apart in the window list.
    setWindowTitle(u"Heinz - Geração NeoGrid"_s);
    ToolButton3 = new QAction(u"Gerar"_s, this);
    ToolButton3->setObjectName(u"ToolButton3"_s);
    tlbButton->addAction(ToolButton3);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximumWidth(160);
    tlbButton->addWidget(ProgressBar1);
    connect(ToolButton3, &QAction::triggered, this, [this] { ToolButton3Click(); });

    auto *layout = new QVBoxLayout(body());
    cbbFilial = lista(body(), "cbbFilial");
    cbbFabricante = lista(body(), "cbbFabricante");
    cbbTipoExp = lista(body(), "cbbTipoExp");
    // The position of each item is cast to TipoArquivoNeoGrid, so this order must match the values
    // of that type. Sorting the list or inserting an item in one place only would export the wrong
    // kind of file.
    cbbTipoExp->addItems(
        {u"Vendas"_s, u"Estoque"_s, u"Produtos"_s, u"Clientes"_s, u"Vendedores"_s});
    layout->addWidget(grupo(body(), u"Filial"_s, cbbFilial));
    layout->addWidget(grupo(body(), u"Fabricante"_s, cbbFabricante));
    layout->addWidget(grupo(body(), u"Tipo Exportação"_s, cbbTipoExp));
    GroupBox4 = new QGroupBox(u"Período"_s, body());
    GroupBox4->setObjectName(u"GroupBox4"_s);
    auto *p = new QHBoxLayout(GroupBox4);
    wwdbdtpDataIni = campoData("wwdbdtpDataIni");
    wwdbdtpDataFim = campoData("wwdbdtpDataFim");
    lblDe = new QLabel(u"De"_s, GroupBox4);
    lblAte = new QLabel(u"até"_s, GroupBox4);
    p->addWidget(lblDe);
    p->addWidget(wwdbdtpDataIni);
    p->addWidget(lblAte);
    p->addWidget(wwdbdtpDataFim);
    p->addStretch();
    layout->addWidget(GroupBox4);
    layout->addStretch();

    const int empresa = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, empresa, user.userCode), false, cbbFilial);
    // With an empty list the index is -1, which pedido refuses with a message.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    for (const auto &[codigo, texto] : FabricantesNeoGrid(db_, empresa))
        cbbFabricante->addItem(texto, codigo);
    cbbFabricante->setCurrentIndex(cbbFabricante->count() > 0 ? 0 : -1);
    cbbTipoExp->setCurrentIndex(0);
    connect(cbbTipoExp, &QComboBox::currentIndexChanged, this, [this] { cbbTipoExpChange(); });
    // Called by hand because the first index was set before the signal was connected, and the
    // period box must fit the type from the start.
    cbbTipoExpChange();
    resize(460, 380);
}

// Reads the parameters on each change of type, so a new setting is seen without reopening the
// window. When the company has no parameter row the value is empty and customers are exported
// without a period.
void TfrmIntegNeoGrid::cbbTipoExpChange()
{
    const auto par = LeParametrosNeoGrid(db_, db::currentCompany());
    const QString porPeriodo = par ? par->PARAM_INT_CLI : QString();
    const auto tipo = static_cast<T>(cbbTipoExp->currentIndex());
    GroupBox4->setVisible(tipo == T::Vendas || tipo == T::Estoque
                          || (tipo == T::Clientes && porPeriodo == u"1"));
    // Stock refers to a single day, so the box keeps only the first date and is titled as a base
    // date.
    const bool base = tipo == T::Estoque;
    GroupBox4->setTitle(base ? u"Data Base"_s : u"Período"_s);
    lblDe->setVisible(!base);
    lblAte->setVisible(!base);
    wwdbdtpDataFim->setVisible(!base);
}

// Shared ending of each refusal in pedido. foco may be null when no single field is to blame.
// Clearing the panel removes the waiting text set by ToolButton3Click.
void TfrmIntegNeoGrid::recusa(const QString &mensagem, QWidget *foco)
{
    MensagemSistema(mensagem, u"I"_s);
    if (foco)
        foco->setFocus();
    stbPainel0->clear();
}

// Checks the fields in screen order and stops at the first refusal, so the user gets one message
// at a time. An empty result means the message was already shown.
std::optional<PedidoArquivoNeoGrid> TfrmIntegNeoGrid::pedido()
{
    if (cbbFilial->currentIndex() < 0 || cbbFilial->currentData().isNull()) {
        recusa(u"Preencha a Filial!"_s, cbbFilial);
        return std::nullopt;
    }
    if (cbbFabricante->currentIndex() < 0) {
        recusa(u"Fabricante não posicionado (em seu cadastro deve estar habilitado para "
               "integração NeoGrid)."_s,
               cbbFabricante);
        return std::nullopt;
    }
    if (cbbTipoExp->currentIndex() < 0) {
        recusa(u"Selecione o Tipo de Exportação"_s, cbbTipoExp);
        return std::nullopt;
    }
    PedidoArquivoNeoGrid p;
    p.tipo = static_cast<T>(cbbTipoExp->currentIndex());
    p.empresa = db::currentCompany();
    p.filial = cbbFilial->currentData().toInt();
    p.fabricante = cbbFabricante->currentData().toInt();
    p.inicio = wwdbdtpDataIni->date();
    // The end date field is hidden for stock and may hold another day, so the start date is used
    // for both.
    p.fim = p.tipo == T::Estoque ? p.inicio : wwdbdtpDataFim->date();
    p.agora = QDateTime::currentDateTime();
    // isHidden tells whether the box itself was hidden, while isVisible would also be false
    // whenever the window is not on screen.
    const bool periodo = p.tipo == T::Vendas || (p.tipo == T::Clientes && !GroupBox4->isHidden());
    // Equal dates are accepted: from the 10th to the 10th is one day, from the 10th to the 9th is
    // refused.
    if (periodo && p.fim < p.inicio) {
        recusa(u"A data inicial é maior que a data final!"_s, wwdbdtpDataIni);
        return std::nullopt;
    }
    // Types without a period take the day of p.agora for both dates, so values left in the hidden
    // fields do not reach the request.
    if (p.tipo == T::Produtos || p.tipo == T::Vendedores
        || (p.tipo == T::Clientes && GroupBox4->isHidden()))
        p.inicio = p.fim = p.agora.date();
    try {
        // Runs last, on the complete request, so its objections appear before the user is asked
        // for a file name.
        ConfereArquivoNeoGrid(db_, p);
    } catch (const Error &e) {
        recusa(e.message(), nullptr);
        return std::nullopt;
    }
    return p;
}

void TfrmIntegNeoGrid::ToolButton3Click()
{
    ProgressBar1->setValue(0);
    stbPainel0->setText(u"Aguarde..."_s);
    const std::optional<PedidoArquivoNeoGrid> p = pedido();
    if (!p)
        return;
    stbPainel0->setText(u"Exportando..."_s);
    const QString caminho =
        ui::EscolheArquivo({.tipo = ui::PedidoArquivo::Tipo::Salvar,
                            .titulo = u"Salvar Arquivo"_s,
                            .inicio = NomeArquivoNeoGrid(db_, *p),
                            .filtro = u"Arquivos texto (*.TXT)"_s,
                            .sufixoPadrao = u"TXT"_s});
    // An empty path means the user gave up the dialog; the panel is cleared and nothing is
    // generated.
    if (caminho.isEmpty()) {
        stbPainel0->clear();
        return;
    }
    const jobs::JobOutcome fim = GeraArquivoNeoGrid(db_, *p, caminho);
    ProgressBar1->setValue(0);
    stbPainel0->clear();
    // There are three endings: a failure shows its message, a job neither failed nor concluded
    // ends silently, and only a concluded one reports success.
    if (fim.falhou()) {
        MensagemSistema(fim.mensagem, u"E"_s);
        return;
    }
    if (!fim.concluido())
        return;
    MensagemSistema(u"Arquivo Gerado com sucesso!"_s, u"I"_s);
    cbbFilial->setFocus();
}

} // namespace tarvo::integrations
