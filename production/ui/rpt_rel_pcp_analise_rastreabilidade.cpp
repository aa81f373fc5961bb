/*
 * Collects the filters of a traceability report, runs the stored query with them and previews the
 * result. The constructor first builds the widgets, then gives each code filter its lookup
 * functions; the button and field signals reach those functions through Procura and Pesquisa. On
 * print, the inputs are checked, Argumentos turns them into query values, and LinhasFiltro turns
 * the same widgets into the lines printed with the report. The five FiltroCodigo members are the
 * shared state: signal handlers keep references to them, so they must live as long as the window.
 */
#include "production/ui/rpt_rel_pcp_analise_rastreabilidade.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "pricing/ui/f_tab_prod.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"
#include "sales/ui/f_con_cliente.h"
#include "stock/ui/f_cons_forn.h"
#include "stock/ui/stock_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolButton>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

QToolButton *botaoRastro(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    return b;
}

// The parent matters beyond ownership: Qt makes radio buttons with the same parent exclude one
// another. Creating each set inside its own group box keeps the date, product and label choices
// independent.
QRadioButton *opcao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    return r;
}

} // namespace

// The inherited period widgets are hidden and their checkbox unticked because this window builds
// its own dates. ligaBuscas must have run before the user can act, since calling an empty
// std::function throws.
TrptrelPCPAnaliseRastreabilidade::TrptrelPCPAnaliseRastreabilidade(QWidget *parent)
    : TfrmTempRel(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TrptrelPCPAnaliseRastreabilidade"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim),
                       static_cast<QWidget *>(ckbSYSPerObrigatorio)})
        w->hide();
    ckbSYSPerObrigatorio->setChecked(false);
    montaTela();
    ligaBuscas();
}

QString TrptrelPCPAnaliseRastreabilidade::Caption()
{
    return u":: Análise de Rastreabilidade ::"_s;
}

// The handlers capture f by reference, so pass only a member of this window; a local FiltroCodigo
// would leave them dangling. The lookup functions may still be empty here, as they are read only
// when a signal arrives.
QGroupBox *TrptrelPCPAnaliseRastreabilidade::grupoCodigo(const QString &titulo, const QString &nome,
                                                         FiltroCodigo &f)
{
    auto *g = new QGroupBox(titulo, body());
    auto *l = new QHBoxLayout(g);
    f.codigo = CampoPcp(g, u"edtCod"_s + nome);
    f.codigo->setFixedWidth(80);
    // The pattern also accepts empty text. That is needed because QLineEdit emits editingFinished
    // only for acceptable input, and Procura must run on an emptied field to clear the old
    // description.
    f.codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), f.codigo));
    f.busca = botaoRastro(g, u"btnPesq"_s + nome, u"..."_s);
    f.descricao = CampoPcp(g, u"edtDesc"_s + nome, true);
    f.limpa = botaoRastro(g, u"btnLimpa"_s + nome, u"Limpar"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{f.codigo, f.busca, f.descricao, f.limpa})
        l->addWidget(w);
    connect(f.codigo, &QLineEdit::editingFinished, this, [this, &f] { Procura(f); });
    connect(f.busca, &QToolButton::clicked, this, [this, &f] { Pesquisa(f); });
    connect(f.limpa, &QToolButton::clicked, this, [&f] {
        f.codigo->clear();
        f.descricao->clear();
    });
    return g;
}

// Lays the groups out in rows 0 to 5 of a two-column grid. The code filters are built by
// grupoCodigo, which also fills the matching member, so nothing may read those members' widgets
// before this has run.
void TrptrelPCPAnaliseRastreabilidade::montaTela()
{
    auto *g = new QGridLayout(body());
    auto *periodo = new QGroupBox(u"Período"_s, body());
    auto *lp = new QGridLayout(periodo);
    ckbAtivaFiltroData = new QCheckBox(u"Ativa Filtro"_s, periodo);
    ckbAtivaFiltroData->setObjectName(u"ckbAtivaFiltroData"_s);
    ckbAtivaFiltroData->setChecked(true);
    rdbDataEntrega = opcao(periodo, u"rdbDataEntrega"_s, u"Pedido de venda - Data de entrega"_s);
    rdbDataValidade = opcao(periodo, u"rdbDataValidade"_s, u"Validade do produto acabado"_s);
    rdbDataLote = opcao(periodo, u"rdbDataLote"_s, u"Criação lote do produto acabado"_s);
    rdbDataEntrega->setChecked(true);
    // Both dates start at the server's day, so a wrong workstation clock does not shift the
    // default period.
    const QDate hoje = db_.serverDateTime().date();
    dtpDataIni = new QDateEdit(hoje, periodo);
    dtpDataIni->setObjectName(u"dtpDataIni"_s);
    dtpDataFim = new QDateEdit(hoje, periodo);
    dtpDataFim->setObjectName(u"dtpDataFim"_s);
    for (QDateEdit *d : {dtpDataIni, dtpDataFim}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    lp->addWidget(ckbAtivaFiltroData, 0, 0);
    lp->addWidget(rdbDataEntrega, 0, 1);
    lp->addWidget(rdbDataValidade, 0, 2);
    lp->addWidget(rdbDataLote, 0, 3);
    lp->addWidget(dtpDataIni, 1, 1);
    lp->addWidget(dtpDataFim, 1, 2);
    // Unticking only disables the widgets and keeps their values. The box is ticked before this is
    // connected, which matches the widgets' initial enabled state.
    connect(ckbAtivaFiltroData, &QCheckBox::toggled, this, [this](bool ativo) {
        for (QWidget *w : std::initializer_list<QWidget *>{rdbDataEntrega, rdbDataValidade,
                                                            rdbDataLote, dtpDataIni, dtpDataFim})
            w->setEnabled(ativo);
    });
    g->addWidget(periodo, 0, 0, 1, 2);
    QGroupBox *prod = grupoCodigo(u"Produto"_s, u"Prod"_s, produto);
    rdbProdAcabado = opcao(prod, u"rdbProdAcabado"_s, u"Acabado"_s);
    rdbProdInsumo = opcao(prod, u"rdbProdInsumo"_s, u"Insumo"_s);
    rdbProdAcabado->setChecked(true);
    // Both are inserted at position 0, so the last one ends up first: Acabado, Insumo, then the
    // code field. The cast relies on grupoCodigo giving the group a QHBoxLayout.
    static_cast<QHBoxLayout *>(prod->layout())->insertWidget(0, rdbProdInsumo);
    static_cast<QHBoxLayout *>(prod->layout())->insertWidget(0, rdbProdAcabado);
    g->addWidget(prod, 1, 0, 1, 2);
    auto *etiq = new QGroupBox(u"Etiqueta"_s, body());
    auto *le = new QHBoxLayout(etiq);
    edtEtiqueta = CampoPcp(etiq, u"edtEtiqueta"_s);
    edtEtiqueta->setMaxLength(38);
    rdbEtiqAcabado = opcao(etiq, u"rdbEtiqAcabado"_s, u"Acabado"_s);
    rdbEtiqInsumo = opcao(etiq, u"rdbEtiqInsumo"_s, u"Insumo"_s);
    rdbEtiqAcabado->setChecked(true);
    le->addWidget(edtEtiqueta);
    le->addWidget(rdbEtiqAcabado);
    le->addWidget(rdbEtiqInsumo);
    g->addWidget(etiq, 2, 0);
    auto *lote = new QGroupBox(u"Lote do Produto Acabado"_s, body());
    auto *ll = new QHBoxLayout(lote);
    edtLote = CampoPcp(lote, u"edtLote"_s);
    edtLote->setMaxLength(30);
    ll->addWidget(edtLote);
    g->addWidget(lote, 2, 1);
    g->addWidget(grupoCodigo(u"Apontamento de Produção"_s, u"AP"_s, apontamento), 3, 0);
    g->addWidget(grupoCodigo(u"Ordem de Produção"_s, u"OP"_s, ordem), 3, 1);
    g->addWidget(grupoCodigo(u"Cliente"_s, u"Cli"_s, cliente), 4, 0);
    g->addWidget(grupoCodigo(u"Fornecedor do Insumo"_s, u"Forn"_s, fornecedor), 4, 1);
    auto *outros = new QGroupBox(u"Filial / Pedido de Venda / Lote Fornecedor"_s, body());
    auto *lo = new QHBoxLayout(outros);
    cbbFilial = new QComboBox(outros);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    const UsuarioPcp u = UsuarioAtualPcp();
    PreencheComboFiliais(db_, app::lookupScope(db_, u.empresa, u.usuario), true, cbbFilial);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    edtPedido = CampoPcp(outros, u"edtPedido"_s);
    edtPedido->setPlaceholderText(u"Pedido de Venda"_s);
    edtPedido->setMaximumWidth(120);
    edtLoteForn = CampoPcp(outros, u"edtLoteForn"_s);
    edtLoteForn->setPlaceholderText(u"Lote Fornecedor"_s);
    edtLoteForn->setMaxLength(50);
    lo->addWidget(cbbFilial, 2);
    lo->addWidget(edtPedido, 1);
    lo->addWidget(edtLoteForn, 2);
    g->addWidget(outros, 5, 0, 1, 2);
    // Row 6 is empty and takes the spare height, keeping the groups together at the top.
    g->setRowStretch(6, 1);
}

// Gives each filter two functions and a message. procura turns a code into a description, where
// nullopt means not found and an empty string means found without a description. pesquisa opens a
// search window and returns the chosen code and description, or nullopt when there is nothing to
// apply.
void TrptrelPCPAnaliseRastreabilidade::ligaBuscas()
{
    // Builds a procura from an SQL text whose placeholders must be the company, then the code. The
    // text is captured by value because the function outlives this method.
    const auto texto = [this](const QString &sql) {
        return [this, sql](int codigo) -> std::optional<QString> {
            QSqlQuery q = db_.exec(sql, {db::currentCompany(), codigo});
            if (!q.next())
                return std::nullopt;
            return q.value(0).toString();
        };
    };
    produto.procura = [this](int codigo) {
        return app::DescricaoProduto(db_, db::currentCompany(), codigo);
    };
    produto.naoEncontrado = u"Produto não cadastrado"_s;
    // The LEFT JOIN and COALESCE keep a record without a plan from being reported as missing: it
    // returns a row with an empty description.
    apontamento.procura = texto(u"SELECT COALESCE(P.DESC_PLANO_PROD, '') FROM PCP_APONTAMENTO_PRODUCAO"
                                " A LEFT JOIN PCP_PLANO_PRODUCAO P ON P.COD_EMP = A.COD_EMP AND"
                                " P.COD_PLANO_PROD = A.COD_PLANO_PROD WHERE A.COD_EMP = ? AND"
                                " A.COD_APONT = ?"_s);
    apontamento.naoEncontrado = u"Apontamento de Produção não cadastrado"_s;
    ordem.procura = texto(u"SELECT DESC_OP FROM PCP_OP WHERE COD_EMP = ? AND COD_OP = ?"_s);
    ordem.naoEncontrado = u"Ordem de Produção não cadastrada!"_s;
    cliente.procura = [this](int codigo) {
        return app::NomeFantasiaCliente(db_, db::currentCompany(), codigo);
    };
    cliente.naoEncontrado = u"Cliente não cadastrado!"_s;
    fornecedor.procura = [this](int codigo) {
        return app::FantasiaFornecedor(db_, db::currentCompany(), codigo);
    };
    fornecedor.naoEncontrado = u"Fornecedor não cadastrado!"_s;
    // An empty map means the window was closed without a choice. Otherwise the two named columns
    // become the code and the description.
    const auto escolha = [](const QVariantMap &m, const QString &cod,
                            const QString &desc) -> std::optional<std::pair<int, QString>> {
        if (m.isEmpty())
            return std::nullopt;
        return std::pair{m.value(cod).toInt(), m.value(desc).toString()};
    };
    apontamento.pesquisa = [this, escolha] {
        TfrmPCPPesqAP busca(db_, this);
        busca.exec();
        return escolha(busca.Escolhido(), u"COD_APONT"_s, u"DESC_PLANO_PROD"_s);
    };
    ordem.pesquisa = [this, escolha] {
        TfrmPCPPesqOP busca(db_, this);
        busca.move(10, 0);
        busca.exec();
        return escolha(busca.Escolhido(), u"COD_OP"_s, u"DESC_OP"_s);
    };
    cliente.pesquisa = [this]() -> std::optional<std::pair<int, QString>> {
        sales::TF_conCliente consulta(db_, this);
        consulta.exec();
        if (consulta.CodCli() <= 0)
            return std::nullopt;
        return std::pair{consulta.CodCli(), consulta.NomeFantasia().trimmed()};
    };
    // Returns an empty description on purpose: Pesquisa then calls Procura, which reads the name
    // through fornecedor.procura.
    fornecedor.pesquisa = [this]() -> std::optional<std::pair<int, QString>> {
        stock::TF_consForn busca(db_, db::currentCompany(), this);
        busca.exec();
        if (!stock::TF_consForn::FornecedorEscolhido() || busca.CodigoEscolhido() <= 0)
            return std::nullopt;
        return std::pair{busca.CodigoEscolhido(), QString()};
    };
    // The product lookup is a window of its own: its choice comes by its signal.
    produto.pesquisa = [this]() -> std::optional<std::pair<int, QString>> {
        // Set before the window is constructed; keep that order, as the variable is shared with
        // the pricing module and not passed as an argument.
        pricing::RotinaChamadoraTabProd = u"PCP"_s;
        auto *consulta = new pricing::TF_tabProd(stock::programStockModule());
        consulta->Filial = cbbFilial->currentData().toInt();
        consulta->setAttribute(Qt::WA_DeleteOnClose);
        consulta->setWindowModality(Qt::ApplicationModal);
        // With this window as the context object, Qt drops the connection if it is destroyed
        // first. The handler does what Pesquisa does for the other filters: it writes the code,
        // then lets Procura fetch the description.
        connect(consulta, &pricing::TF_tabProd::ProdutoSelecionado, this, [this](int cod) {
            produto.codigo->setText(QString::number(cod));
            Procura(produto);
        });
        consulta->show();
        // show() returns at once, so there is no choice to give back yet. nullopt makes Pesquisa
        // leave the fields alone until the signal comes.
        return std::nullopt;
    };
}

// Brings the description in line with the typed code. A blank code just clears it, without a
// message, because blank means no filter. An unknown code clears it too, but the code stays in the
// field and gets the focus so it can be corrected.
void TrptrelPCPAnaliseRastreabilidade::Procura(FiltroCodigo &f)
{
    if (f.codigo->text().trimmed().isEmpty()) {
        f.descricao->clear();
        return;
    }
    const std::optional<QString> d = f.procura(f.codigo->text().toInt());
    if (!d) {
        f.descricao->clear();
        MensagemSistema(f.naoEncontrado, u"I"_s);
        f.codigo->setFocus();
        return;
    }
    f.descricao->setText(d->trimmed());
}

// Copies a search window's choice into the filter. A choice of 15 with "Farinha" fills both fields
// directly; 15 with an empty description goes through Procura.
void TrptrelPCPAnaliseRastreabilidade::Pesquisa(FiltroCodigo &f)
{
    const std::optional<std::pair<int, QString>> e = f.pesquisa();
    if (!e)
        return; // closed without a choice: nothing changes
    f.codigo->setText(QString::number(e->first));
    if (e->second.isEmpty())
        Procura(f);
    else
        f.descricao->setText(e->second.trimmed());
}

// Reads the widgets without changing them. Blank code fields become 0, since toInt gives 0 for
// empty text. erro is written only when nullopt is returned.
std::optional<PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args>
TrptrelPCPAnaliseRastreabilidade::Argumentos(QString &erro) const
{
    PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args a;
    a.PCOD_EMP = db::currentCompany();
    // Takes the number before the first hyphen of the shown text: "12 - Norte" gives 12. Text
    // without a leading number gives 0, so the combo's text format matters here.
    a.PCOD_DIV = cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
    const auto numero = [](const QLineEdit *e) { return e->text().trimmed().toInt(); };
    a.PCOD_FORN = numero(fornecedor.codigo);
    a.PCOD_CLI = numero(cliente.codigo);
    a.PCOD_OP = numero(ordem.codigo);
    a.PCOD_AP = numero(apontamento.codigo);
    a.PCOD_PROD = numero(produto.codigo);
    a.PTIPO_PROD = rdbProdInsumo->isChecked() ? 1 : 0;
    a.PLOTE = edtLote->text().trimmed();
    const QString pedido = edtPedido->text().trimmed();
    // Starts true so that a blank order, which skips the conversion, passes as 0. The field has no
    // validator, so "12A" can get this far; toInt then sets ok to false and the message quotes the
    // text.
    bool ok = true;
    a.PCOD_PED = pedido.isEmpty() ? 0 : pedido.toInt(&ok);
    if (!ok) {
        // Checked here, before anything is sent.
        erro = u"Erro ao executar pesquisa! Msg.Original: O pedido de venda \"%1\" não é um"
               " número."_s.arg(pedido);
        return std::nullopt;
    }
    a.PCOD_ETIQUETA = edtEtiqueta->text().trimmed();
    a.PTIPO_ETIQUETA = rdbEtiqInsumo->isChecked() ? 1 : 0;
    // Runs opposite to the checkbox: ticked sends 0, unticked sends 1. The dates below are sent in
    // both cases.
    a.PFILTRA_DATA = ckbAtivaFiltroData->isChecked() ? 0 : 1;
    // 1 for validity, 2 for batch creation and 0 for delivery, which is also the fallback.
    a.PTIPO_DATA = rdbDataValidade->isChecked() ? 1 : rdbDataLote->isChecked() ? 2 : 0;
    a.PDT_INI = dtpDataIni->date();
    a.PDT_FIM = dtpDataFim->date();
    a.PLOTE_FORN = edtLoteForn->text().trimmed();
    return a;
}

QList<std::pair<QString, QString>> TrptrelPCPAnaliseRastreabilidade::LinhasFiltro() const
{
    // Code 15 described as "Farinha" prints "15 - Farinha"; a blank code prints the given
    // replacement.
    const auto codigo = [](const FiltroCodigo &f, const QString &nenhum) {
        return f.codigo->text().trimmed().isEmpty()
                   ? nenhum
                   : f.codigo->text().trimmed() + u" - "_s + f.descricao->text();
    };
    const auto texto = [](const QLineEdit *e, const QString &nenhum) {
        return e->text().trimmed().isEmpty() ? nenhum : e->text().trimmed();
    };
    // One radio button of each pair is ticked even when its filter is blank, so the type is
    // printed only beside a value and is "-" otherwise.
    const bool comProduto = !produto.codigo->text().trimmed().isEmpty();
    const bool comEtiqueta = !edtEtiqueta->text().trimmed().isEmpty();
    const bool periodo = ckbAtivaFiltroData->isChecked();
    // The printed period type is the button's own caption, so changing that caption changes the
    // report too. The order of the tests mirrors Argumentos.
    const QRadioButton *tipoData = rdbDataValidade->isChecked() ? rdbDataValidade
                                   : rdbDataLote->isChecked()   ? rdbDataLote
                                                                : rdbDataEntrega;
    return {{u"Filial          :"_s, cbbFilial->currentText()},
            {u"Fornecedor      :"_s, codigo(fornecedor, u"000 - TODOS"_s)},
            {u"Ordem de Produção :"_s, codigo(ordem, u"000 - TODAS"_s)},
            {u"Apontamento de Produção :"_s, codigo(apontamento, u"000 - TODOS"_s)},
            {u"Cliente         :"_s, codigo(cliente, u"000 - TODOS"_s)},
            {u"Produto         :"_s, codigo(produto, u"000 - TODOS"_s)},
            {u"Tipo Produto    :"_s,
             comProduto ? (rdbProdInsumo->isChecked() ? u"Insumo"_s : u"Acabado"_s) : u"-"_s},
            {u"Lote :"_s, texto(edtLote, u"TODOS"_s)},
            {u"Pedido :"_s, texto(edtPedido, u"TODOS"_s)},
            {u"Lote Fornecedor :"_s, texto(edtLoteForn, u"TODOS"_s)},
            {u"Etiqueta        :"_s, texto(edtEtiqueta, u"TODAS"_s)},
            {u"Tipo Etiqueta   :"_s,
             comEtiqueta ? (rdbEtiqInsumo->isChecked() ? u"Insumo"_s : u"Acabado"_s) : u"-"_s},
            {u"Período :"_s, periodo ? dtpDataIni->text() + u" à "_s + dtpDataFim->text() : u"-"_s},
            {u"Tipo Período :"_s, periodo ? tipoData->text() : u"-"_s}};
}

// Runs the checks from cheap to costly and stops at the first failure, so the database is queried
// only with complete input. The base class has the first say. True is returned only once the
// preview call has come back.
bool TrptrelPCPAnaliseRastreabilidade::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (produto.codigo->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o produto!"_s, u"I"_s);
        produto.busca->setFocus();
        return false;
    }
    // Compared whether or not the period filters.
    if (dtpDataFim->date() < dtpDataIni->date()) {
        // Equal dates pass and describe a single day.
        MensagemSistema(u"Data inicial não pode ser maior que a data final!"_s, u"I"_s);
        dtpDataIni->setFocus();
        return false;
    }
    QString erro;
    const std::optional<PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args> a = Argumentos(erro);
    if (!a) {
        MensagemSistema(erro, u"E"_s);
        return false;
    }
    // From here on, the handled failures must clear this text before returning, or the window
    // would keep announcing a search that has ended.
    stbPainel0->setText(u"Aguarde pesquisando ..."_s);
    db::RowSet linhas;
    try {
        linhas = PRC_ERP_PCP_ANALISE_RASTREABILIDADE(db_, *a);
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(u"Erro ao executar pesquisa! Msg.Original: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    // An empty result is not an error: it gets an information message and no preview is opened.
    if (linhas.isEmpty()) {
        stbPainel0->clear();
        MensagemSistema(u"Não há dados a serem impressos!"_s, u"I"_s);
        return false;
    }
    report::ShowPreview(ImprimeRastreabilidade(linhas, LinhasFiltro(), EmissaoAtualPcp(db_)),
                        Caption(), this);
    stbPainel0->clear();
    return true;
}

} // namespace tarvo::production
