/*
 * Collects the filters of a margin statement, runs one query for the sales rows and another for a
 * total of expenses, and previews both combined. FormShow fills the lists and sets the defaults;
 * the customer comes from a modal lookup that writes its code and name into two read-only edits.
 * ParametrosDespesas starts from Parametros, so both queries share company, branch, period,
 * customer, chain and seller. In imprime the filter checks come first, then the sales, then the
 * expenses, and CalculaMargens joins the two before the report is drawn.
 */
#include "reports/ui/rptrel_demonstrativo_margem.h"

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
#include "sales/ui/f_con_cliente.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// The parent passed in owns the button, so callers need the pointer only for layout and
// connections. The object name lets the button be found from outside, since the form keeps no
// member for it.
QToolButton *botao(QWidget *pai, const QString &nome, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

} // namespace

TrptrelDemonstrativoMargem::TrptrelDemonstrativoMargem(QWidget *parent)
    : TrptrelDemonstrativoMargem(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Creates and wires the widgets but loads no data; the lists stay empty until FormShow.
TrptrelDemonstrativoMargem::TrptrelDemonstrativoMargem(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"rptrelDemonstrativoMargem"_s, Caption(),
                          u"UrptrelDemonstrativoMargem"_s, parent)
{
    auto *grade = new QGridLayout(body());
    auto *form = new QFormLayout;
    const auto combo = [&](const QString &nome) {
        auto *c = new QComboBox(body());
        c->setObjectName(nome);
        c->setMinimumWidth(300);
        return c;
    };
    const auto checks = [&](const QString &nome) {
        auto *c = new TRyCheckCombo(body());
        c->setObjectName(nome);
        c->setDelimiter(u","_s);
        c->setMinimumWidth(300);
        return c;
    };
    // Puts a field and its buttons on one form row. Only the first widget gets stretch 1: in the
    // cost centre row the combo takes the spare width and the X button keeps its own size.
    const auto comBotoes = [&](const QString &rotulo, QList<QWidget *> ws) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : ws)
            h->addWidget(w, w == ws.first() ? 1 : 0);
        form->addRow(rotulo, h);
    };
    cbbFilial = combo(u"cbbFilial"_s);
    cbbVendedor = combo(u"cbbVendedor"_s);
    cxckhbxTipoMovto = checks(u"cxckhbxTipoMovto"_s);
    cbbRede = combo(u"cbbRede"_s);
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    form->addRow(u"Tipo de Movimento"_s, cxckhbxTipoMovto);
    form->addRow(u"Rede"_s, cbbRede);
    edtCodCli = new QLineEdit(body());
    edtCodCli->setObjectName(u"edtCodCli"_s);
    // Typing is barred so that the code and the name change together, through the lookup or the
    // clear button. Parametros can then read this text as a number without checking it.
    edtCodCli->setReadOnly(true);
    edtCodCli->setMaximumWidth(80);
    edtCodCli->setToolTip(u"Para inserir um cliente, clique no botão de pesquisa ao lado"_s);
    edtNomeCli = new QLineEdit(body());
    edtNomeCli->setObjectName(u"edtNomeCli"_s);
    edtNomeCli->setReadOnly(true);
    auto *pesqCli = botao(body(), u"btnPesqCliente"_s, u"..."_s, QString());
    auto *limpaCli = botao(body(), u"btnLimpaCliente"_s, u"X"_s, u"Limpar Filtro"_s);
    comBotoes(u"Cliente"_s, {edtCodCli, pesqCli, edtNomeCli, limpaCli});
    cbbCentroCusto = combo(u"cbbCentroCusto"_s);
    auto *limpaCusto = botao(body(), u"btnLimpaCentroCusto"_s, u"X"_s, u"Limpar Filtro"_s);
    comBotoes(u"Centro de Custo"_s, {cbbCentroCusto, limpaCusto});
    cxckhbxClasse = checks(u"cxckhbxClasse"_s);
    auto *limpaClasses =
        botao(body(), u"btnLimpaClasses"_s, u"X"_s, u"Limpar Classes selecionadas"_s);
    comBotoes(u"Classe"_s, {cxckhbxClasse, limpaClasses});
    grade->addLayout(form, 0, 0);
    grade->addWidget(grpPeriodo, 1, 0);

    // The position of a caption in these option groups is what Parametros sends: here 0 is profit
    // over revenue and 1 is profit over cost. Captions must therefore not be reordered or inserted
    // without changing what reads the index.
    wwrdgCalculo = new TOpcoesRelatorio(u"wwrdgCalculo"_s, u"Cálculo da Margem"_s,
                                        {u"Lucro sobre a Receita"_s, u"Lucro sobre o Custo"_s}, 2,
                                        body());
    auto *info = botao(body(), u"btnInfo"_s, u"?"_s, u"Cálculo da Margem"_s);
    wwrdgTipoData = new TOpcoesRelatorio(
        u"wwrdgTipoData"_s, u"Tipo de Data (Pedido)"_s,
        {u"Data de Emissão"_s, u"Data de Entrega"_s, u"Data de Emissão (NF)"_s}, 3, body());
    wwrdgTipoValor = new TOpcoesRelatorio(u"wwrdgTipoValor"_s, u"Tipo Valor de Venda"_s,
                                          {u"Valor Venda"_s, u"Valor Venda + Impostos"_s}, 2,
                                          body());
    wwrdgOrdenacao = new TOpcoesRelatorio(
        u"wwrdgOrdenacao"_s, u"Ordenação"_s,
        {u"Vr Venda"_s, u"Quantidade"_s, u"Vr Custo"_s, u"Vr Lucro"_s, u"Margem"_s}, 3, body());
    // Position 1 means descending; imprime tests for that same value when it writes the sort order
    // in the header.
    wwrdgOrdem = new TOpcoesRelatorio(u"wwrdgOrdem"_s, QString(),
                                      {u"Crescente"_s, u"Decrescente"_s}, 2, body());
    auto *direita = new QVBoxLayout;
    auto *calculo = new QHBoxLayout;
    calculo->addWidget(wwrdgCalculo, 1);
    calculo->addWidget(info);
    direita->addLayout(calculo);
    for (QWidget *w : std::initializer_list<QWidget *>{wwrdgTipoData, wwrdgTipoValor,
                                                       wwrdgOrdenacao, wwrdgOrdem})
        direita->addWidget(w);
    direita->addStretch();
    grade->addLayout(direita, 0, 1, 2, 1);

    connect(pesqCli, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqClienteClick(); }); });
    connect(limpaCli, &QToolButton::clicked, this, [this] {
        edtCodCli->clear();
        edtNomeCli->clear();
    });
    // Item 0 is the blank entry FormShow adds, so this removes the cost centre filter.
    connect(limpaCusto, &QToolButton::clicked, this, [this] { cbbCentroCusto->setCurrentIndex(0); });
    connect(limpaClasses, &QToolButton::clicked, this, [this] { LimpaClasses(); });
    connect(info, &QToolButton::clicked, this, [this] { btnInfoClick(); });
}

QString TrptrelDemonstrativoMargem::Caption()
{
    return u":: Demonstrativo de Margem ::"_s;
}

void TrptrelDemonstrativoMargem::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = EscopoUsuario();
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    PreencheComboRedes(db_, scope, true, cbbRede);
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbRede})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    PreencheCheckComboTiposMovimento(db_, scope, saidas, true, true, cxckhbxTipoMovto);
    cxckhbxTipoMovto->unselectAll();
    // Checks the first two movement types, or fewer when the list is shorter, so that a print can
    // start without the user having to choose any.
    for (int i = 0; i < 2 && i < cxckhbxTipoMovto->count(); ++i)
        cxckhbxTipoMovto->setChecked(i, true);
    PreencheCheckComboClasses(db_, scope, u"A"_s, true, true, cxckhbxClasse);
    LimpaClasses();
    // Cleared first because the items are appended by hand below; a second FormShow would
    // otherwise repeat them.
    cbbCentroCusto->clear();
    // The blank item carries an invalid QVariant, which ParametrosDespesas passes on as "no cost
    // centre".
    cbbCentroCusto->addItem(QString(), QVariant());
    // The code is stored as item data beside the label, so it is read back with currentData and
    // not parsed from the text. Code 12 shows as "12 - " followed by its description and yields
    // 12.
    for (const auto &[codigo, descricao] : CentrosCustoEmpresa(db_, db::currentCompany()))
        cbbCentroCusto->addItem(QString::number(codigo) + u" - "_s + descricao, codigo);
    cbbCentroCusto->setCurrentIndex(0);
    for (TOpcoesRelatorio *o : {wwrdgCalculo, wwrdgTipoData, wwrdgTipoValor, wwrdgOrdenacao})
        o->setItemIndex(0);
    // Opens in descending order, unlike the other groups, which start at their first option.
    wwrdgOrdem->setItemIndex(1);
}

// Goes back to the first class alone, not to an empty list, because imprime refuses to print with
// no class checked. With no classes loaded it leaves nothing checked.
void TrptrelDemonstrativoMargem::LimpaClasses()
{
    cxckhbxClasse->unselectAll();
    if (cxckhbxClasse->count() > 0)
        cxckhbxClasse->setChecked(0, true);
}

// The dialog lives on the stack, so its chosen code has to be read before this method returns. The
// result of exec is not used; only the code decides what happens.
void TrptrelDemonstrativoMargem::btnPesqClienteClick()
{
    sales::TF_conCliente consulta(db_, this);
    consulta.setWindowModality(Qt::ApplicationModal);
    if (executaConsultaCliente)
        executaConsultaCliente(consulta);
    else
        consulta.exec();
    const int codigo = consulta.CodCli();
    // Code 0 means no customer and skips the name query. Both that case and a customer without
    // names reach the branch below, so closing the lookup with code 0 also drops a customer chosen
    // earlier.
    const std::optional<app::NomesCadastro> nomes =
        codigo == 0 ? std::nullopt : app::NomesCliente(db_, db::currentCompany(), codigo);
    if (!nomes) {
        edtCodCli->clear();
        edtNomeCli->clear();
        return;
    }
    QSqlQuery u = db_.exec(
        u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
        {db::currentCompany(), EscopoUsuario().user});
    // A nonzero TIPO_EXIBICAO shows razaoSocial. Zero, a null value or no row for the user shows
    // fantasia.
    const bool razao = u.next() && u.value(0).toInt() != 0;
    edtCodCli->setText(QString::number(codigo));
    edtNomeCli->setText(razao ? nomes->razaoSocial : nomes->fantasia);
}

// These formulas are text only; the printed figures come from CalculaMargens, so a change there
// has to be repeated here. By this text, sales of 200, cost of 120 and expenses of 30 give a gross
// margin of 80 / 200 = 40% over revenue or 80 / 120 = 66.7% over cost, and a net margin of 25% or
// 41.7%.
void TrptrelDemonstrativoMargem::btnInfoClick()
{
    MensagemSistema(QStringList{u"Lucro sobre a Receita: "_s,
                                u"Margem Bruta -> (Vendas - Custo) / Vendas"_s,
                                u"Margem Líquida -> (Vendas - Custo - Despesas) / Vendas"_s,
                                QString(),
                                u"Lucro sobre o Custo  :"_s,
                                u"Margem Bruta -> (Vendas - Custo) / Custo"_s,
                                u"Margem Líquida -> (Vendas - Custo - Despesas) / Custo"_s,
                                QString(),
                                QString(),
                                u"Despesas:"_s,
                                u"Títulos do Contas a Pagar com indicação de RATEIO."_s}
                        .join(u'\n'),
                    u"I"_s);
}

// Reads the screen without validating it; imprime does the checks beforehand. An empty customer
// code converts to 0, and the option groups go in as positions.
PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS_Args TrptrelDemonstrativoMargem::Parametros() const
{
    return {.PCOD_EMP = db::currentCompany(),
            .PCOD_DIV = CodigoItem(cbbFilial->currentText()),
            .PDT_INI = wwdtpIni->date(),
            .PDT_FIM = wwdtpFim->date(),
            .PTIPO_DATA = wwrdgTipoData->ItemIndex(),
            .PTIPO_CALC = wwrdgCalculo->ItemIndex(),
            .PTIPO_MOVTO = TextoLista(app::MontaFiltroTiposMovimento(cxckhbxTipoMovto->text())),
            .PCOD_CLI = edtCodCli->text().toInt(),
            .PCOD_REDE = CodigoItem(cbbRede->currentText()),
            .PCOD_VEND = CodigoItem(cbbVendedor->currentText()),
            .PORDEM = wwrdgOrdenacao->ItemIndex(),
            .PTIPO_ORDEM = wwrdgOrdem->ItemIndex(),
            .PCLASSE = TextoLista(app::MontaFiltroClasses(cxckhbxClasse->text())),
            .PTIPO_VALOR = wwrdgTipoValor->ItemIndex()};
}

// Movement types, classes and the kind of date are not carried over, so changing them alters the
// sales rows but not the expenses asked for. The cost centre works the other way round: it is sent
// only here and leaves the sales untouched.
PRC_ERP_DEMONSTRATIVO_MARGEM_DESPESAS_Args TrptrelDemonstrativoMargem::ParametrosDespesas() const
{
    const PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS_Args v = Parametros();
    return {.PCOD_EMP = v.PCOD_EMP,
            .PCOD_DIV = v.PCOD_DIV,
            .PDT_INI = v.PDT_INI,
            .PDT_FIM = v.PDT_FIM,
            .PCOD_CLI = v.PCOD_CLI,
            .PCOD_REDE = v.PCOD_REDE,
            .PCOD_VEND = v.PCOD_VEND,
            .PCOD_CUSTO = cbbCentroCusto->currentData()};
}

// The result stays false unless imprime returns true, so a refused or broken-off print counts as
// not printed.
bool TrptrelDemonstrativoMargem::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    return impresso;
}

bool TrptrelDemonstrativoMargem::imprime()
{
    // Must name the base class: a plain call would come back to this class's override and recurse
    // through imprime.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (cxckhbxTipoMovto->text().trimmed().isEmpty()) {
        MensagemSistema(u"Escolha ao menos um Tipo de Movimento!"_s, u"I"_s);
        cxckhbxTipoMovto->setFocus();
        return false;
    }
    // ConferePeriodo answers with a text, and an empty one means the period is accepted. Its
    // wording is not shown; the fixed message below is used in its place.
    if (!ConferePeriodo(wwdtpIni->date(), wwdtpFim->date()).isEmpty()) {
        MensagemSistema(u"A data inicial não pode ser maior que a data final!"_s, u"I"_s);
        wwdtpIni->setFocus();
        return false;
    }
    if (cxckhbxClasse->text().trimmed().isEmpty()) {
        MensagemSistema(u"Escolha ao menos uma Classe de Produto!"_s, u"I"_s);
        cxckhbxClasse->setFocus();
        return false;
    }
    const PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS_Args a = Parametros();
    db::RowSet vendas;
    double despesas = 0;
    // Shared by both queries; the name passed in tells the user which of the two failed.
    const auto erro = [](const QString &qual, const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar dados do relatório ("_s + qual + u")!\nMsg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    };
    try {
        vendas = PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS(db_, a);
    } catch (const std::exception &e) {
        erro(u"VENDAS"_s, e);
        return false;
    }
    try {
        // The total is read from the first row. A null total converts to 0, so the net figures
        // then have no expenses to deduct.
        despesas = PRC_ERP_DEMONSTRATIVO_MARGEM_DESPESAS(db_, ParametrosDespesas())
                       .value(0, u"VR_TOTAL_DESPESA"_s)
                       .toDouble();
    } catch (const std::exception &e) {
        erro(u"DESPESAS"_s, e);
        return false;
    }
    // Sales decide whether there is a report: a period with expenses but no sales ends here. As
    // the test follows both queries, a failure in the expenses is reported before an empty sales
    // result.
    if (vendas.isEmpty()) {
        MensagemSistema(u"Não há dados a serem exibidos com os filtros informados!"_s, u"I"_s);
        return false;
    }
    QSqlQuery u = db_.exec(
        u"SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
        {a.PCOD_EMP, EscopoUsuario().user});
    const QString opcao = wwrdgOrdenacao->opcao(wwrdgOrdenacao->ItemIndex())->text();
    const CabecalhoMargem cab{
        .filial = cbbFilial->currentText(),
        .centroCusto = cbbCentroCusto->currentIndex() <= 0 ? u"000-TODOS"_s
                                                           : cbbCentroCusto->currentText(),
        .tiposMovto = cxckhbxTipoMovto->text(),
        .vendedor = cbbVendedor->currentText(),
        .cliente = edtCodCli->text().isEmpty()
                       ? u"000-TODOS"_s
                       : edtCodCli->text() + u" - "_s + edtNomeCli->text(),
        .rede = cbbRede->currentText(),
        .ordenacao = opcao + (a.PTIPO_ORDEM == 1 ? u" - Decrescente"_s : u" - Crescente"_s),
        .classes = cxckhbxClasse->text(),
        .tipoValor = wwrdgTipoValor->opcao(wwrdgTipoValor->ItemIndex())->text(),
        .usuario = u.next() ? u.value(0).toString() : QString(),
        .ini = a.PDT_INI,
        .fim = a.PDT_FIM,
        .emissao = db::DataHoraServidor(db_)};
    // PTIPO_CALC goes to CalculaMargens as well as to the sales query, so both work from the same
    // choice of margin base.
    report::ShowPreview(
        DesenhaDemonstrativoMargem(vendas, CalculaMargens(vendas, despesas, a.PTIPO_CALC), cab),
        Caption(), this);
    return true;
}

} // namespace tarvo::reports
