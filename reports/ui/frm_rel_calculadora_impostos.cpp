/*
 * Gathers the filters of the tax calculator report, runs its query and shows the result in a
 * preview. The first showing triggers FormShow, which fills the lists and selects defaults; a
 * change of CFOP then reloads the treatments. cfops_ and the CFOP combo run in parallel, so a
 * combo position is also an index into cfops_, and both have to be filled together. Printing
 * checks the required choices, builds the arguments with Parametros, completes the rows with the
 * taxes and draws them.
 */
#include "reports/ui/frm_rel_calculadora_impostos.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/sql_filters.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/report_forms.h"
#include "reports/ui/opcoes_relatorio.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmRelCalculadoraImpostos::TfrmRelCalculadoraImpostos(QWidget *parent)
    : TfrmRelCalculadoraImpostos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelCalculadoraImpostos::TfrmRelCalculadoraImpostos(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmRelCalculadoraImpostos"_s);
    setWindowTitle(Caption());
    auto *layout = new QHBoxLayout(body());
    auto *filtros = new QGroupBox(u"Filtros"_s, body());
    auto *form = new QFormLayout(filtros);
    cbbFilial = new QComboBox(filtros);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cxckhbxListaPreco = new TRyCheckCombo(filtros);
    cxckhbxListaPreco->setObjectName(u"cxckhbxListaPreco"_s);
    cxckhbxListaPreco->setDelimiter(u","_s);
    auto *limpa = new QToolButton(filtros);
    limpa->setObjectName(u"btnLimpaListas"_s);
    limpa->setText(u"X"_s);
    limpa->setToolTip(u"Limpar Listas de Preço selecionadas"_s);
    cbbCfop = new QComboBox(filtros);
    cbbCfop->setObjectName(u"cbbCfop"_s);
    cbbTratamento = new QComboBox(filtros);
    cbbTratamento->setObjectName(u"cbbTratamento"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{cbbFilial, cxckhbxListaPreco, cbbCfop,
                                                       cbbTratamento})
        w->setMinimumWidth(340);
    form->addRow(u"Filial"_s, cbbFilial);
    auto *listas = new QHBoxLayout;
    listas->addWidget(cxckhbxListaPreco, 1);
    listas->addWidget(limpa);
    form->addRow(u"Lista de Preços"_s, listas);
    form->addRow(u"CFOP do Produto"_s, cbbCfop);
    form->addRow(u"Tratamento Fiscal"_s, cbbTratamento);
    layout->addWidget(filtros, 1);
    auto *direita = new QVBoxLayout;
    wwrdgContribuinte = new TOpcoesRelatorio(u"wwrdgContribuinte"_s, u"Contribuinte ICMS"_s,
                                             {u"Sim"_s, u"Não"_s}, 2, body());
    wwrdgCliente = new TOpcoesRelatorio(u"wwrdgCliente"_s, u"Cliente"_s,
                                        {u"Pessoa Física"_s, u"Pessoa Jurídica"_s}, 2, body());
    direita->addWidget(wwrdgContribuinte);
    direita->addWidget(wwrdgCliente);
    direita->addStretch();
    layout->addLayout(direita);

    // Inserted before the help action. The toolbar creates the button only on insertion, which is
    // why widgetForAction can be asked for it just afterwards.
    actImprimir = new QAction(u"Imprimir"_s, this);
    actImprimir->setObjectName(u"actImprimir"_s);
    tlbButton->insertAction(actAjuda, actImprimir);
    tlbButton->widgetForAction(actImprimir)->setObjectName(u"tlbImprimir"_s);
    connect(actImprimir, &QAction::triggered, this, [this] { actImprimirExecute(); });
    connect(limpa, &QToolButton::clicked, this, [this] { LimpaListas(); });
    // Each change of CFOP runs a query for its treatments, so this handler goes through the guard,
    // while clearing the price lists is called directly.
    connect(cbbCfop, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { cbbCfopChange(); }); });
}

QString TfrmRelCalculadoraImpostos::Caption()
{
    return u":: Relatório Calculadora de Impostos ::"_s;
}

void TfrmRelCalculadoraImpostos::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Show events also come when a hidden window is shown again. The flag limits the filling to
    // the first one, so the user's choices survive, and it is set beforehand so that a nested show
    // event can't start a second filling.
    if (shown_)
        return;
    shown_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmRelCalculadoraImpostos::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), user.userCode);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    // The first real branch, not the item for all.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 1 ? 1 : cbbFilial->count() - 1);
    PreencheCheckComboListasPreco(db_, scope, u"C"_s, true, cxckhbxListaPreco);
    // The marks are cleared first, then the second item is checked if there is one, so the window
    // starts with at most one price list marked.
    cxckhbxListaPreco->unselectAll();
    if (cxckhbxListaPreco->count() > 1)
        cxckhbxListaPreco->setChecked(1, true);
    wwrdgContribuinte->setItemIndex(0);
    wwrdgCliente->setItemIndex(1);
    // Clearing and filling the combo change its index, and each change would query the treatments.
    // The signals stay blocked until the method ends, and the direct call at the bottom loads them
    // once.
    const QSignalBlocker quieto(cbbCfop);
    cbbCfop->clear();
    try {
        cfops_ = CfopsCalculadora(db_, db::currentCompany());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao carregar CFOP. Msg Orig.: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        // An empty list keeps the combo empty as well, so the window still opens after a failed
        // load but can't print without a CFOP.
        cfops_.clear();
    }
    for (const CfopCalculadora &c : std::as_const(cfops_))
        cbbCfop->addItem(c.cfop + u" - "_s + c.descricao + u" - "_s + c.uf);
    cbbCfop->setCurrentIndex(cfops_.isEmpty() ? -1 : 0);
    cbbCfopChange();
}

void TfrmRelCalculadoraImpostos::cbbCfopChange()
{
    // Emptied before anything else, so treatments of the previous CFOP can't remain when there is
    // no CFOP or the query fails.
    cbbTratamento->clear();
    const int i = cbbCfop->currentIndex();
    if (i < 0 || i >= cfops_.size())
        return;
    try {
        // The code is stored as item data beside the visible text, and Parametros reads it from
        // there instead of parsing the text. The first item added to an empty combo becomes
        // current by itself, hence the reset after the loop.
        for (const TratamentoCalculadora &t :
             TratamentosCalculadora(db_, db::currentCompany(), cfops_[i].cfop))
            cbbTratamento->addItem(QString::number(t.codigo) + u" - "_s + t.descricao, t.codigo);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao carregar Tratamento Fiscal. Msg Orig.: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
    // A treatment is chosen again for each CFOP.
    cbbTratamento->setCurrentIndex(-1);
}

void TfrmRelCalculadoraImpostos::LimpaListas()
{
    // Clearing doesn't leave the list without a mark: the first item is checked again if the list
    // has one.
    cxckhbxListaPreco->unselectAll();
    if (cxckhbxListaPreco->count() > 0)
        cxckhbxListaPreco->setChecked(0, true);
}

// Turns the current choices into text arguments. A missing CFOP or treatment gives an empty string
// here; refusing such a state is left to imprime, which checks before calling.
PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS_Args TfrmRelCalculadoraImpostos::Parametros() const
{
    const int i = cbbCfop->currentIndex();
    // The upper limit protects the access to cfops_ should the combo and the list ever differ in
    // length.
    const bool temCfop = i >= 0 && i < cfops_.size();
    const app::InListFilter listas = app::MontaFiltroListasPreco(cxckhbxListaPreco->text());
    QStringList codigos;
    // The word TODAS is left out of the list of codes, and the others are quoted and joined. Codes
    // 1 and 3 become ('1','3'), while TODAS alone leaves empty brackets.
    for (const QVariant &v : listas.values)
        if (v.toString() != u"TODAS"_s)
            codigos << u"'"_s + v.toString() + u"'"_s;
    return {.PCOD_EMP = db::currentCompany(),
            .PCOD_DIV = QString::number(CodigoItem(cbbFilial->currentText())),
            .PCOD_LSTPRC = u"("_s + codigos.join(u","_s) + u")"_s,
            .PCOD_TRAT_FISC = cbbTratamento->currentIndex() < 0
                                  ? QString()
                                  : cbbTratamento->currentData().toString(),
            .PCFOP = temCfop ? cfops_[i].cfop : QString(),
            .PUF = temCfop ? cfops_[i].uf : QString()};
}

bool TfrmRelCalculadoraImpostos::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    return impresso;
}

bool TfrmRelCalculadoraImpostos::imprime()
{
    // One row per required field: whether it is missing, which control gets the focus and what is
    // said. The order of the rows is the order of checking, and only the first gap is reported.
    struct Falta {
        bool falta;
        QWidget *foco;
        QString mensagem;
    };
    const Falta faltas[] = {
        {cbbFilial->currentIndex() < 0, cbbFilial, u"Necessário escolher uma filial!"_s},
        {cxckhbxListaPreco->text().trimmed().isEmpty(), cxckhbxListaPreco,
         u"Necessário selecionar uma Lista de Preço."_s},
        {cbbCfop->currentIndex() < 0, cbbCfop, u"Necessário selecionar uma CFOP."_s},
        {cbbTratamento->currentIndex() < 0, cbbTratamento,
         u"Necessário selecionar um Tratamento Fiscal."_s}};
    for (const auto &[falta, foco, mensagem] : faltas)
        if (falta) {
            MensagemSistema(mensagem, u"I"_s);
            foco->setFocus();
            return false;
        }
    const PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS_Args a = Parametros();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on each way out of the method, including the early
    // return, the catch branch and an exception that is not caught here.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } volta;
    try {
        db::RowSet rows = PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS(db_, a);
        // No rows is not an error: the user gets a notice and no blank report is opened.
        if (rows.isEmpty()) {
            MensagemSistema(u"Não existem registros para exibir o relatório."_s, u"I"_s);
            return false;
        }
        // Customer type and taxpayer status are not query arguments. They enter here, as
        // positions, when the taxes are filled in: Pessoa Física is 0 and Pessoa Jurídica 1, Sim
        // is 0 and Não 1.
        const int cliente = wwrdgCliente->ItemIndex();
        const int contribuinte = wwrdgContribuinte->ItemIndex();
        // Has to come before the drawing, which receives these same rows.
        PreencheTributosCalculadora(db_, rows, CodigoItem(cbbFilial->currentText()), cliente,
                                    contribuinte);
        const CabecalhoCalculadora cab{
            .filial = cbbFilial->currentText(),
            .cliente = cliente == 0 ? u"Pessoa Física"_s : u"Pessoa Jurídica"_s,
            .tratamento = cbbTratamento->currentText(),
            .contribuinte = contribuinte == 0 ? u"Sim"_s : u"Não"_s,
            .cfop = cbbCfop->currentText(),
            .emissao = db::DataHoraServidor(db_)};
        report::ShowPreview(DesenhaCalculadoraImpostos(rows, cab), Caption(), this);
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao gerar relatório da Calculadora de Impostos!\nMsg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
}

} // namespace tarvo::reports
