/*
 * Edits the branches of the current company, kept in TDIVISAO, on four detail pages. Most editors
 * are bound to columns of the dataset `registros`; on saving, cadastro() turns that row into a
 * CadastroFilial and gravaRegistro hands it to GravaFilial. The grid of data per state and the
 * connection edits are outside the binder: abreDadosPorUF and abreConexao load them when an insert
 * or edit starts, and cadastro() reads them back. CNPJ and IE are shown masked while the dataset
 * holds the plain text, so code that needs their value reads the dataset and not the edit.
 * FormShow fills the combos that depend on the database before the base shows the list.
 */
#include "admin/ui/frm_filiais.h"

#include "admin/cadastro_empresa.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

// The item data, not the caption, is what matches the column: S, N or an empty text. The blank
// item lets an unanswered column stay unanswered.
QComboBox *simNao(QWidget *parent, const QString &nome)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->addItem(QString(), QString());
    c->addItem(u"Sim"_s, u"S"_s);
    c->addItem(u"Não"_s, u"N"_s);
    return c;
}

// A validator restricts what is typed but not what setText puts in the edit. That is why
// mostraMascaras can show a CNPJ with its punctuation in an edit limited to digits.
void soDigitos(QLineEdit *e)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
}

// Runs `acao` whenever the watched edit takes the focus (the Enter handlers of masked edits).
class AoEntrar : public QObject {
public:
    // The edit becomes the parent of this object, so it is destroyed with the edit and the callers
    // needn't keep the pointer.
    AoEntrar(QLineEdit *edit, std::function<void()> acao) : QObject(edit), acao_(std::move(acao))
    {
        edit->installEventFilter(this);
    }
    // The filter runs before the edit handles the event. Returning false lets the event go on, so
    // the edit still takes the focus in the usual way.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            tarvo::ui::guarded(acao_);
        return false;
    }

private:
    std::function<void()> acao_;
};

// Gives no value for an empty or non-numeric text, so a missing code is kept apart from code 0: "
// 12 " gives 12, "0" gives 0, and "" or "12a" gives nothing.
std::optional<int> inteiro(const QString &t)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

std::optional<double> numero(const QString &t)
{
    if (t.trimmed().isEmpty())
        return std::nullopt;
    return QString(t).replace(u',', u'.').toDouble();
}

// The columns the window reads: the sealed login and password are left in the table.
const QString kLista =
    u"SELECT T.COD_EMP, T.COD_DIV, T.RAZAO_SOCIAL, T.NOME_FANTASIA, T.MATRIZ, T.MATRIZ_PADRAO,"
    " T.UF, T.CIDADE, T.COD_CID_IBGE, T.CNPJ, T.IE, T.IE_ST, T.UF_ST,"
    " T.HAB_PIS_COFINS_POR_FILIAL, T.ALIQ_PIS, T.ALIQ_COFINS, T.TIPO_DATAFISCAL,"
    " T.VALIDA_EXP_INDIRETA, T.FRANQUIA, T.TIPO_ESTOQUE_SPED, T.FILIAL_MESTRE_ESTOQUE_SPED,"
    " T.CEP, T.ENDERECO, T.NUMERO, T.COMPLEMENTO, T.BAIRRO, T.TELEFONES, T.CELULAR, T.FAX,"
    " T.EMAIL, T.SITE, T.OBS, T.INSCRICAO_MUNICIPAL, T.CONTADOR, T.CRT, T.REGIME_TRIB_ISSQN,"
    " T.IND_RAT_ISSQN, T.CONTRIBUINTE_ICMS, T.CLI_FORN_ESTOQUE_SPED, T.COD_CFO, T.VIRTUAL,"
    " T.COD_CLI_SAP, T.COD_VEND_SAP, T.FTP_SINCRON, T.COD_LSTPRC_REPOSICAO, T.COD_TIPO_OP,"
    " T.COD_CANAL, T.COD_PAGTO, T.COD_FORMA_PAGTO, T.FRETE, T.COD_END_SAP,"
    " T.INDICE_FIN_CPG_SAP, T.REG_APURACAO_SAP, T.COD_CENTRO_DISTRIB_FORN"
    " FROM TDIVISAO T WHERE T.COD_EMP = ?"_s;

} // namespace

TfrmFiliais::TfrmFiliais(QWidget *parent)
    : TfrmFiliais(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The pages are built before the dataset handlers are set, because those handlers reach editors
// that the pages create.
TfrmFiliais::TfrmFiliais(db::Database &db, QWidget *parent)
    : TfrmCadastroAdmin(db, u"frmFiliais"_s, Caption(), parent)
{
    const app::MenuRoutine direito = DireitoCadastroFiliais();
    setRoutine(direito.system, direito.menu, direito.item);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Razão Social"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    // The list query and its search columns use the alias T. The query also brings the columns of
    // the detail pages, though the grid shows just the six named below.
    configuraLista(kLista, {empresa()}, u" ORDER BY T.RAZAO_SOCIAL, T.COD_DIV"_s, u"COD_DIV"_s,
                   {{rdbOpc1, u"T.COD_DIV"_s, u"[0-9]*"_s}, {rdbOpc2, u"T.RAZAO_SOCIAL"_s, {}}});
    model()->setColumns({{u"COD_DIV"_s, u"Código"_s},
                         {u"RAZAO_SOCIAL"_s, u"Razão Social"_s},
                         {u"NOME_FANTASIA"_s, u"Nome Fantasia"_s},
                         {u"CNPJ"_s, u"CNPJ"_s},
                         {u"UF"_s, u"UF"_s},
                         {u"MATRIZ"_s, u"Matriz"_s}});
    pgcDetalhe = new QTabWidget(tbsDetalhe);
    pgcDetalhe->setObjectName(u"pgcDetalhe"_s);
    auto *v = new QVBoxLayout(tbsDetalhe);
    v->addWidget(pgcDetalhe);
    // The pages are created without a parent; addTab hands them over to the tab widget.
    pgcDetalhe->addTab(montaGeral(), u"Geral"_s);
    pgcDetalhe->addTab(montaFiscal(), u"Fiscal"_s);
    pgcDetalhe->addTab(montaConexao(), u"Conexão BD"_s);
    pgcDetalhe->addTab(montaIntegracao(), u"Integração"_s);
    // Both methods load the parts the binder doesn't know, so the New and Edit actions must reach
    // this class's versions.
    rebindAction(actNovo, &TfrmFiliais::actNovoExecute);
    rebindAction(actAlterar, &TfrmFiliais::actAlterarExecute);
    // Refreshes what depends on the current row but isn't a plain bound value: which SPED editors
    // are visible, the third party's name, and the masks.
    const auto mostra = [this](db::Dataset &) {
        mostraParteSped();
        mostraMascaras();
    };
    // The binder shows the stored digits; leaving the edits shows them masked.
    connect(binder_, &tarvo::ui::DatasetEditorBinder::loaded, this,
            [this] { tarvo::ui::guarded([this] { mostraMascaras(); }); });
    // The same refresh serves four events because each can change the values on show: moving to
    // another row, opening the list, undoing an edit and saving one.
    registros.AfterScroll = mostra;
    registros.AfterOpen = mostra;
    registros.AfterCancel = mostra;
    registros.AfterPost = mostra;
    // The handler gets the name of the edited column; the stock type is the one whose change
    // affects other columns.
    connect(binder_, &tarvo::ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &c) {
        if (c == u"TIPO_ESTOQUE_SPED"_s)
            tarvo::ui::guarded([this] { wwdblckTipoEstoqueSPEDChange(); });
    });
}

QString TfrmFiliais::Caption()
{
    return u":: Filiais ::"_s;
}

// Creates the editors first, then lays them out, then binds and connects them. The state combo
// stays empty here and is filled by FormShow.
QWidget *TfrmFiliais::montaGeral()
{
    auto *p = new QWidget;
    p->setObjectName(u"tbsGeral"_s);
    dbeCodigo = edicao(p, u"dbeCodigo"_s, 80, 0);
    dbeRazaoSocial = edicao(p, u"dbeRazaoSocial"_s, 420, 60);
    dbeNomeFantasia = edicao(p, u"dbeNomeFantasia"_s, 420, 60);
    dbCNPJ = edicao(p, u"dbCNPJ"_s, 160, 14);
    soDigitos(dbCNPJ);
    dbIE = edicao(p, u"dbIE"_s, 160, 20);
    dbInscricaoMunicipal = edicao(p, u"dbInscricaoMunicipal"_s, 160, 20);
    dblcbUF = new QComboBox(p);
    dblcbUF->setObjectName(u"dblcbUF"_s);
    dbCidade = edicao(p, u"dbCidade"_s, 300, 40);
    dbeCodIBGECid = edicao(p, u"dbeCodIBGECid"_s, 100, 7);
    soDigitos(dbeCodIBGECid);
    dbcbMatriz = simNao(p, u"dbcbMatriz"_s);
    dbcbMatrizPadrao = simNao(p, u"dbcbMatrizPadrao"_s);
    btnHelpMatrizPadrao = new QPushButton(u"?"_s, p);
    btnHelpMatrizPadrao->setObjectName(u"btnHelpMatrizPadrao"_s);
    btnHelpMatrizPadrao->setMaximumWidth(30);
    dbcbVirtual = simNao(p, u"dbcbVirtual"_s);
    // Must come before the layout, which places the address and contact edits that this call
    // creates.
    montaEndereco(p);

    auto *g = new QGridLayout(p);
    // `col` counts pairs of caption and editor, not grid columns: par(3, 1, ...) puts the caption
    // in grid column 2 and the editor in column 3.
    const auto par = [&](int l, int col, const QString &rotulo, QWidget *w) {
        g->addWidget(new QLabel(rotulo, p), l, col * 2);
        g->addWidget(w, l, col * 2 + 1);
    };
    par(0, 0, u"Código"_s, dbeCodigo);
    par(1, 0, u"Razão Social"_s, dbeRazaoSocial);
    par(2, 0, u"Nome Fantasia"_s, dbeNomeFantasia);
    par(3, 0, u"CNPJ/CPF"_s, dbCNPJ);
    par(3, 1, u"I.E."_s, dbIE);
    par(4, 0, u"Insc. Municipal"_s, dbInscricaoMunicipal);
    auto *cep = new QHBoxLayout;
    cep->addWidget(dbCEP);
    cep->addWidget(bbtnPesquisarCEP);
    cep->addStretch();
    g->addWidget(new QLabel(u"CEP"_s, p), 5, 0);
    g->addLayout(cep, 5, 1);
    par(6, 0, u"Endereço"_s, dbEndereco);
    par(6, 1, u"Número"_s, dbNumero);
    par(7, 0, u"Complemento"_s, dbComplemento);
    par(7, 1, u"Bairro"_s, dbBairro);
    par(8, 0, u"Cidade"_s, dbCidade);
    par(8, 1, u"UF"_s, dblcbUF);
    par(9, 0, u"Cód. IBGE"_s, dbeCodIBGECid);
    par(9, 1, u"Virtual"_s, dbcbVirtual);
    par(10, 0, u"Telefones"_s, dbTelefones);
    par(10, 1, u"Celular"_s, dbCelular);
    par(11, 0, u"Fax"_s, dbFax);
    par(11, 1, u"E-mail"_s, dbEmail);
    par(12, 0, u"Site"_s, dbSite);
    par(12, 1, u"Obs"_s, dbObs);
    par(13, 0, u"Matriz"_s, dbcbMatriz);
    auto *padrao = new QHBoxLayout;
    padrao->addWidget(dbcbMatrizPadrao);
    padrao->addWidget(btnHelpMatrizPadrao);
    // Placed by hand because the editor cell holds a combo and a button; columns 2 and 3 are those
    // that par would use for pair 1.
    g->addWidget(new QLabel(u"Matriz padrão"_s, p), 13, 2);
    g->addLayout(padrao, 13, 3);
    g->setRowStretch(14, 1);
    g->setColumnStretch(4, 1);

    binder_->bindDisplay(dbeCodigo, u"COD_DIV"_s);
    binder_->bindText(dbeRazaoSocial, u"RAZAO_SOCIAL"_s, true);
    binder_->bindText(dbeNomeFantasia, u"NOME_FANTASIA"_s, true);
    binder_->bindText(dbCNPJ, u"CNPJ"_s);
    binder_->bindText(dbIE, u"IE"_s);
    binder_->bindText(dbInscricaoMunicipal, u"INSCRICAO_MUNICIPAL"_s);
    binder_->bindCombo(dblcbUF, u"UF"_s);
    binder_->bindText(dbCidade, u"CIDADE"_s, true);
    binder_->bindText(dbeCodIBGECid, u"COD_CID_IBGE"_s);
    binder_->bindCombo(dbcbMatriz, u"MATRIZ"_s);
    binder_->bindCombo(dbcbMatrizPadrao, u"MATRIZ_PADRAO"_s);
    binder_->bindCombo(dbcbVirtual, u"VIRTUAL"_s);
    // QLineEdit has no signal for gaining the focus, so these filters supply it. The matching
    // exits use editingFinished, which also fires on the Enter key, while the edit still has the
    // focus.
    new AoEntrar(dbCNPJ, [this] { dbCNPJEnter(); });
    new AoEntrar(dbIE, [this] { dbIEEnter(); });
    connect(dbIE, &QLineEdit::editingFinished, this,
            [this] { tarvo::ui::guarded([this] { dbIEExit(); }); });
    connect(btnHelpMatrizPadrao, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnHelpMatrizPadraoClick(); }); });
    connect(dbCNPJ, &QLineEdit::editingFinished, this,
            [this] { tarvo::ui::guarded([this] { dbCNPJExit(); }); });
    connect(dbCidade, &QLineEdit::editingFinished, this,
            [this] { tarvo::ui::guarded([this] { dbCidadeExit(); }); });
    return p;
}

// The address and contact edits of the general page, with the CEP lookup.
void TfrmFiliais::montaEndereco(QWidget *p)
{
    dbCEP = edicao(p, u"dbCEP"_s, 100, 9);
    // In a Qt input mask `0` permits a digit without requiring it, so the CEP may stay empty or
    // incomplete. cadastro() strips the punctuation before the value goes to the rules.
    dbCEP->setInputMask(u"00.000-000;_"_s);
    bbtnPesquisarCEP = new QPushButton(u"Pesquisar CEP"_s, p);
    bbtnPesquisarCEP->setObjectName(u"bbtnPesquisarCEP"_s);
    dbEndereco = edicao(p, u"dbEndereco"_s, 300, 50);
    dbNumero = edicao(p, u"dbNumero"_s, 100, 10);
    dbComplemento = edicao(p, u"dbComplemento"_s, 300, 50);
    dbBairro = edicao(p, u"dbBairro"_s, 240, 40);
    dbTelefones = edicao(p, u"dbTelefones"_s, 200, 30);
    dbCelular = edicao(p, u"dbCelular"_s, 160, 15);
    dbFax = edicao(p, u"dbFax"_s, 160, 15);
    dbEmail = edicao(p, u"dbEmail"_s, 300, 80);
    dbSite = edicao(p, u"dbSite"_s, 300, 80);
    dbObs = edicao(p, u"dbObs"_s, 300, 80);
    binder_->bindText(dbCEP, u"CEP"_s);
    binder_->bindText(dbEndereco, u"ENDERECO"_s, true);
    binder_->bindText(dbNumero, u"NUMERO"_s, true);
    binder_->bindText(dbComplemento, u"COMPLEMENTO"_s, true);
    binder_->bindText(dbBairro, u"BAIRRO"_s, true);
    binder_->bindText(dbTelefones, u"TELEFONES"_s);
    binder_->bindText(dbCelular, u"CELULAR"_s);
    binder_->bindText(dbFax, u"FAX"_s);
    binder_->bindText(dbEmail, u"EMAIL"_s);
    binder_->bindText(dbSite, u"SITE"_s);
    binder_->bindText(dbObs, u"OBS"_s);
    configuraBuscaCEP(dbCEP, bbtnPesquisarCEP, dbNumero, true);
}

// Lists with fixed codes are filled here; the states, the CFOPs and the master branches come from
// the database in FormShow.
QWidget *TfrmFiliais::montaFiscal()
{
    auto *p = new QWidget;
    p->setObjectName(u"tbsFiscal"_s);
    dbckHabPisCofins = new QCheckBox(u"Habilita PIS/COFINS Por Filial"_s, p);
    dbckHabPisCofins->setObjectName(u"dbckHabPisCofins"_s);
    dbeAliqPis = edicao(p, u"dbeAliqPis"_s, 80, 0);
    dbeAliqCofins = edicao(p, u"dbeAliqCofins"_s, 80, 0);
    dbeIEST = edicao(p, u"dbeIEST"_s, 160, 20);
    soDigitos(dbeIEST);
    dblcbUFST = new QComboBox(p);
    dblcbUFST->setObjectName(u"dblcbUFST"_s);
    wwdblckTipoEstoqueSPED = new QComboBox(p);
    wwdblckTipoEstoqueSPED->setObjectName(u"wwdblckTipoEstoqueSPED"_s);
    // The item data 0, 1 and 2 are the values stored in TIPO_ESTOQUE_SPED. mostraParteSped, the
    // type's change handler and the third-party lookup test these same numbers.
    wwdblckTipoEstoqueSPED->addItem(u"0- Item de propriedade do informante e em seu poder"_s, 0);
    wwdblckTipoEstoqueSPED->addItem(
        u"1- Item de propriedade do informante em posse de terceiros"_s, 1);
    wwdblckTipoEstoqueSPED->addItem(
        u"2- Item de propriedade de terceiros em posse do informante"_s, 2);
    dblcbFilialMestre = new QComboBox(p);
    dblcbFilialMestre->setObjectName(u"dblcbFilialMestre"_s);
    // The two captions are members because mostraParteSped hides them with their editors, and
    // changes the second one with the stock type.
    lblFilialMestre = new QLabel(u"Filial padrão do estoque"_s, p);
    lblCliFornEstoque = new QLabel(u"Cliente/Fornecedor"_s, p);
    dbeCliFornEstoque = edicao(p, u"dbeCliFornEstoque"_s, 80, 9);
    btnPesquisarCliente = new QPushButton(u"..."_s, p);
    btnPesquisarCliente->setObjectName(u"btnPesquisarCliente"_s);
    btnPesquisarCliente->setMaximumWidth(30);
    edtNomeCliFornEstoque = edicao(p, u"edtNomeCliFornEstoque"_s, 260, 0);
    edtNomeCliFornEstoque->setReadOnly(true);
    dblcbCFO = new QComboBox(p);
    dblcbCFO->setObjectName(u"dblcbCFO"_s);
    dblcbCRT = new QComboBox(p);
    dblcbCRT->setObjectName(u"dblcbCRT"_s);
    // The blank item carries an invalid QVariant, so the CRT can be left unset; cadastro() then
    // doesn't assign it.
    dblcbCRT->addItem(QString(), QVariant());
    dblcbCRT->addItem(u"Simples Nacional"_s, 1);
    dblcbCRT->addItem(u"Simples Nacional (Excesso de sublimite Receita Bruta)"_s, 2);
    dblcbCRT->addItem(u"Regime Normal"_s, 3);
    dblcbRegimeIssqn = new QComboBox(p);
    dblcbRegimeIssqn->setObjectName(u"dblcbRegimeIssqn"_s);
    const QStringList regimes{u"Micro Empresa Municipal"_s, u"Estimativa"_s,
                              u"Sociedade Profissional"_s, u"Cooperativa"_s, u"MEI"_s,
                              u"ME EPP"_s, u"Nenhum"_s};
    // The stored code is the position in the list, as text: "Micro Empresa Municipal" is "0" and
    // "Nenhum" is "6". New entries belong at the end, because inserting or reordering would change
    // the meaning of codes already saved.
    for (int i = 0; i < regimes.size(); ++i)
        dblcbRegimeIssqn->addItem(regimes[i], QString::number(i));
    dblcbRateioIssqn = new QComboBox(p);
    dblcbRateioIssqn->setObjectName(u"dblcbRateioIssqn"_s);
    // Here "0" means yes and "1" means no, so the codes must not be read as a boolean.
    dblcbRateioIssqn->addItem(u"Sim"_s, u"0"_s);
    dblcbRateioIssqn->addItem(u"Não"_s, u"1"_s);
    dbcbContribuinteIcms = simNao(p, u"dbcbContribuinteIcms"_s);
    dbeContador = edicao(p, u"dbeContador"_s, 300, 80);
    // The grid isn't bound to the dataset. Its rows live in the widget until cadastro() collects
    // them for the save.
    wwdbgrdDadosUF = new QTableWidget(0, 2, p);
    wwdbgrdDadosUF->setObjectName(u"wwdbgrdDadosUF"_s);
    wwdbgrdDadosUF->setHorizontalHeaderLabels({u"UF"_s, u"IE ST"_s});
    wwdbgrdDadosUF->horizontalHeader()->setStretchLastSection(true);
    wwdbgrdDadosUF->setMaximumHeight(160);
    cxbtnAdicionar = new QPushButton(u"Adicionar"_s, p);
    cxbtnAdicionar->setObjectName(u"cxbtnAdicionar"_s);
    cxbtnRemover = new QPushButton(u"Remover"_s, p);
    cxbtnRemover->setObjectName(u"cxbtnRemover"_s);

    auto *g = new QGridLayout(p);
    g->addWidget(dbckHabPisCofins, 0, 1);
    g->addWidget(new QLabel(u"Alíq. PIS"_s, p), 1, 0);
    g->addWidget(dbeAliqPis, 1, 1);
    g->addWidget(new QLabel(u"Alíq. COFINS"_s, p), 1, 2);
    g->addWidget(dbeAliqCofins, 1, 3);
    g->addWidget(new QLabel(u"I.E S.T"_s, p), 2, 0);
    g->addWidget(dbeIEST, 2, 1);
    g->addWidget(new QLabel(u"U.F S.T"_s, p), 2, 2);
    g->addWidget(dblcbUFST, 2, 3);
    g->addWidget(new QLabel(u"Tipo Estoque SPED"_s, p), 3, 0);
    g->addWidget(wwdblckTipoEstoqueSPED, 3, 1, 1, 3);
    g->addWidget(lblFilialMestre, 4, 0);
    g->addWidget(dblcbFilialMestre, 4, 1);
    g->addWidget(lblCliFornEstoque, 4, 2);
    auto *parte = new QHBoxLayout;
    parte->addWidget(dbeCliFornEstoque);
    parte->addWidget(btnPesquisarCliente);
    parte->addWidget(edtNomeCliFornEstoque);
    g->addLayout(parte, 4, 3, 1, 2);
    g->addWidget(new QLabel(u"Dados por UF"_s, p), 5, 0);
    g->addWidget(wwdbgrdDadosUF, 5, 1, 1, 3);
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(cxbtnAdicionar);
    botoes->addWidget(cxbtnRemover);
    botoes->addStretch();
    g->addLayout(botoes, 5, 4);
    g->addWidget(new QLabel(u"CRT"_s, p), 6, 0);
    g->addWidget(dblcbCRT, 6, 1, 1, 3);
    g->addWidget(new QLabel(u"Regime Trib. ISSQN"_s, p), 7, 0);
    g->addWidget(dblcbRegimeIssqn, 7, 1);
    g->addWidget(new QLabel(u"Ind. Rateio ISSQN"_s, p), 7, 2);
    g->addWidget(dblcbRateioIssqn, 7, 3);
    g->addWidget(new QLabel(u"Contribuinte ICMS (que possui IE ou Isento)"_s, p), 8, 0);
    g->addWidget(dbcbContribuinteIcms, 8, 1);
    g->addWidget(new QLabel(u"E-mail do contador"_s, p), 9, 0);
    g->addWidget(dbeContador, 9, 1, 1, 3);
    g->addWidget(new QLabel(u"CFOP padrão"_s, p), 10, 0);
    g->addWidget(dblcbCFO, 10, 1, 1, 3);
    g->setRowStretch(11, 1);
    g->setColumnStretch(5, 1);

    binder_->bindCheck(dbckHabPisCofins, u"HAB_PIS_COFINS_POR_FILIAL"_s);
    binder_->bindNumber(dbeAliqPis, u"ALIQ_PIS"_s, 2);
    binder_->bindNumber(dbeAliqCofins, u"ALIQ_COFINS"_s, 2);
    binder_->bindText(dbeIEST, u"IE_ST"_s);
    binder_->bindCombo(dblcbUFST, u"UF_ST"_s);
    binder_->bindCombo(wwdblckTipoEstoqueSPED, u"TIPO_ESTOQUE_SPED"_s);
    binder_->bindCombo(dblcbFilialMestre, u"FILIAL_MESTRE_ESTOQUE_SPED"_s);
    // Taken from the lookup only: the name beside it is the lookup's.
    binder_->bindDisplay(dbeCliFornEstoque, u"CLI_FORN_ESTOQUE_SPED"_s);
    binder_->bindCombo(dblcbCFO, u"COD_CFO"_s);
    binder_->bindCombo(dblcbCRT, u"CRT"_s);
    binder_->bindCombo(dblcbRegimeIssqn, u"REGIME_TRIB_ISSQN"_s);
    binder_->bindCombo(dblcbRateioIssqn, u"IND_RAT_ISSQN"_s);
    binder_->bindCombo(dbcbContribuinteIcms, u"CONTRIBUINTE_ICMS"_s);
    binder_->bindText(dbeContador, u"CONTADOR"_s);
    connect(cxbtnAdicionar, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { cxbtnAdicionarClick(); }); });
    connect(cxbtnRemover, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { cxbtnRemoverClick(); }); });
    connect(btnPesquisarCliente, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { actPesquisarClienteExecute(); }); });
    return p;
}

// None of these edits is bound: abreConexao fills them and valoresConexao reads them.
QWidget *TfrmFiliais::montaConexao()
{
    auto *p = new QWidget;
    p->setObjectName(u"tbsConexao"_s);
    edtServidor = edicao(p, u"edtServidor"_s, 360, 200);
    edtBase = edicao(p, u"edtBase"_s, 360, 100);
    edtUsuario = edicao(p, u"edtUsuario"_s, 200, 50);
    edtSenha = edicao(p, u"edtSenha"_s, 200, 50);
    edtSenha->setEchoMode(QLineEdit::Password);
    // The password edit starts blank even when the branch has a connection, so the placeholder
    // tells the user that the stored one is kept.
    edtSenha->setPlaceholderText(u"(mantida)"_s);
    btnConexaoBD = new QPushButton(u"Validar"_s, p);
    btnConexaoBD->setObjectName(u"btnConexaoBD"_s);
    auto *g = new QGridLayout(p);
    g->addWidget(new QLabel(u"Servidor"_s, p), 0, 0);
    g->addWidget(edtServidor, 0, 1);
    g->addWidget(new QLabel(u"Banco de dados"_s, p), 1, 0);
    g->addWidget(edtBase, 1, 1);
    g->addWidget(new QLabel(u"Usuário"_s, p), 2, 0);
    g->addWidget(edtUsuario, 2, 1);
    g->addWidget(new QLabel(u"Senha"_s, p), 3, 0);
    g->addWidget(edtSenha, 3, 1);
    g->addWidget(btnConexaoBD, 4, 1, Qt::AlignLeft);
    g->setRowStretch(5, 1);
    g->setColumnStretch(2, 1);
    // textEdited fires for the user's changes but not for setText or clear. Filling the edits in
    // abreConexao therefore doesn't count as a change, and cadastro() sends the connection only
    // after real typing.
    for (QLineEdit *e : {edtServidor, edtBase, edtUsuario, edtSenha})
        connect(e, &QLineEdit::textEdited, this, [this] { conexaoAlterada_ = true; });
    connect(btnConexaoBD, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnConexaoBDClick(); }); });
    return p;
}

QWidget *TfrmFiliais::montaIntegracao()
{
    auto *p = new QWidget;
    p->setObjectName(u"tbsIntegracao"_s);
    // The five combos made here get their items from abreTabelasIntegracao when the window is
    // shown.
    const auto combo = [p](const QString &nome) {
        auto *c = new QComboBox(p);
        c->setObjectName(nome);
        c->setMinimumWidth(260);
        return c;
    };
    dbeCodCliSap = edicao(p, u"dbeCodCliSap"_s, 120, 10);
    dbeCodVendSap = edicao(p, u"dbeCodVendSap"_s, 120, 10);
    dbeFtpSincron = edicao(p, u"dbeFtpSincron"_s, 320, 40);
    dblcbListaPreco = combo(u"dblcbListaPreco"_s);
    dblcbTipoMovto = combo(u"dblcbTipoMovto"_s);
    dblcbCanal = combo(u"dblcbCanal"_s);
    dblcbCondPagto = combo(u"dblcbCondPagto"_s);
    dblcbFormaPagto = combo(u"dblcbFormaPagto"_s);
    dbeFrete = edicao(p, u"dbeFrete"_s, 60, 3);
    dbeCodEndSap = edicao(p, u"dbeCodEndSap"_s, 120, 10);
    dbeIndiceFinCpg = edicao(p, u"dbeIndiceFinCpg"_s, 120, 0);
    dbeRegApuracao = edicao(p, u"dbeRegApuracao"_s, 120, 10);
    dbeCentroDistrib = edicao(p, u"dbeCentroDistrib"_s, 120, 10);
    auto *g = new QGridLayout(p);
    const QList<std::pair<QString, QWidget *>> linhas{
        {u"Cliente"_s, dbeCodCliSap},
        {u"Vendedor"_s, dbeCodVendSap},
        {u"Diretório depósito - Pedido de Reposição"_s, dbeFtpSincron},
        {u"Lista Preço"_s, dblcbListaPreco},
        {u"Tipo de Movimento"_s, dblcbTipoMovto},
        {u"Canal de Distribuição"_s, dblcbCanal},
        {u"Condição de Pagamento"_s, dblcbCondPagto},
        {u"Forma de Pagamento"_s, dblcbFormaPagto},
        {u"Frete"_s, dbeFrete},
        {u"Cód.Endereço"_s, dbeCodEndSap},
        {u"Índice Financ. CPG"_s, dbeIndiceFinCpg},
        {u"Regime Apuração "_s, dbeRegApuracao},
        {u"Centro Fornecedor"_s, dbeCentroDistrib},
    };
    // Two columns of captions and editors, so the page stays within the clerks' screens.
    for (int i = 0; i < linhas.size(); ++i) {
        // Seven rows to a column pair: entry 6 goes to row 6, column 0, entry 7 to row 0, column
        // 2, and the last, entry 12, to row 5, column 2. A fifteenth entry would fall into column
        // 4, which takes the stretch below.
        const int l = i % 7, c = (i / 7) * 2;
        g->addWidget(new QLabel(linhas[i].first, p), l, c);
        g->addWidget(linhas[i].second, l, c + 1, Qt::AlignLeft);
    }
    g->setRowStretch(7, 1);
    g->setColumnStretch(4, 1);
    binder_->bindText(dbeCodCliSap, u"COD_CLI_SAP"_s);
    binder_->bindText(dbeCodVendSap, u"COD_VEND_SAP"_s);
    binder_->bindText(dbeFtpSincron, u"FTP_SINCRON"_s);
    binder_->bindCombo(dblcbListaPreco, u"COD_LSTPRC_REPOSICAO"_s);
    binder_->bindCombo(dblcbTipoMovto, u"COD_TIPO_OP"_s);
    binder_->bindCombo(dblcbCanal, u"COD_CANAL"_s);
    binder_->bindCombo(dblcbCondPagto, u"COD_PAGTO"_s);
    binder_->bindCombo(dblcbFormaPagto, u"COD_FORMA_PAGTO"_s);
    binder_->bindText(dbeFrete, u"FRETE"_s, true);
    binder_->bindText(dbeCodEndSap, u"COD_END_SAP"_s);
    binder_->bindNumber(dbeIndiceFinCpg, u"INDICE_FIN_CPG_SAP"_s, 4);
    binder_->bindText(dbeRegApuracao, u"REG_APURACAO_SAP"_s);
    binder_->bindText(dbeCentroDistrib, u"COD_CENTRO_DISTRIB_FORN"_s);
    return p;
}

// The company's branches the SPED stock may be generated under.
void TfrmFiliais::abreFiliaisMestre()
{
    // Runs when the window is shown and again after a save, so a branch just created can be
    // chosen. The branch being edited is in the list too, and the blank item stands for no master
    // branch.
    dblcbFilialMestre->clear();
    dblcbFilialMestre->addItem(QString(), QVariant());
    QSqlQuery q = database().exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                                  " ORDER BY COD_DIV"_s,
                                  {empresa()});
    while (q.next())
        dblcbFilialMestre->addItem(
            q.value(0).toString() + u" - "_s + q.value(1).toString().trimmed(), q.value(0).toInt());
}

// The company's movement types, channels, payment terms and forms; a failing one is told and
// leaves the ones after it empty.
void TfrmFiliais::abreTabelasIntegracao()
{
    const TabelasIntegracaoFilial t = AbreTabelasIntegracao(database(), empresa());
    const QList<OpcaoIntegracao> listas = ListasPrecoDaFilial(database(), empresa());
    // Pairs each combo with its list by pointer; `t` and `listas` are locals that outlive the
    // loop, so the pointers stay valid.
    const std::pair<QComboBox *, const QList<OpcaoIntegracao> *> combos[] = {
        {dblcbListaPreco, &listas},   {dblcbTipoMovto, &t.tiposMovimento},
        {dblcbCanal, &t.canais},      {dblcbCondPagto, &t.condicoes},
        {dblcbFormaPagto, &t.formas},
    };
    for (const auto &[c, lista] : combos) {
        c->clear();
        c->addItem(QString(), QString());
        for (const OpcaoIntegracao &o : *lista)
            c->addItem(o.texto, o.codigo);
    }
    // Told after the combos are filled, so the lists that could be read are already in place when
    // the message appears.
    if (!t.erro.isEmpty())
        MensagemSistema(t.erro, u"E"_s);
}

void TfrmFiliais::FormShow()
{
    // The state of the address and the state of the tax substitution offer the same list, with a
    // blank item for none.
    for (QComboBox *c : {dblcbUF, dblcbUFST}) {
        c->clear();
        c->addItem(QString(), QString());
        QSqlQuery q = database().exec(u"SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s);
        while (q.next()) {
            const QString uf = q.value(0).toString().trimmed();
            c->addItem(uf, uf);
        }
    }
    // The blank item carries an invalid QVariant, which lets a branch have no default CFOP.
    dblcbCFO->clear();
    dblcbCFO->addItem(QString(), QVariant());
    for (const CfopFilial &c : CfopsDaFilial(database(), empresa()))
        dblcbCFO->addItem(c.texto, c.codCfo);
    abreTabelasIntegracao();
    abreFiliaisMestre();
    TfrmCadastroAdmin::FormShow();
    // Comes after the base call so that it sees the row the base leaves current. With the dataset
    // closed it works as for type 0 and hides the third-party editors.
    mostraParteSped();
}

// The base method may leave the window out of insert mode, and then nothing is filled in.
void TfrmFiliais::actNovoExecute()
{
    tarvo::ui::TfrmTempManut::actNovoExecute();
    if (!inserindo())
        return;
    // A default-constructed CadastroFilial supplies the starting values, so a changed default
    // there also reaches the form.
    const CadastroFilial padrao;
    db::Dataset &d = registros;
    d.FieldByName(u"TIPO_DATAFISCAL"_s).SetAsInteger(padrao.tipoDataFiscal);
    d.FieldByName(u"HAB_PIS_COFINS_POR_FILIAL"_s).SetAsString(padrao.habPisCofinsPorFilial);
    d.FieldByName(u"VALIDA_EXP_INDIRETA"_s).SetAsString(padrao.validaExpIndireta);
    d.FieldByName(u"FRANQUIA"_s).SetAsString(padrao.franquia);
    d.FieldByName(u"TIPO_ESTOQUE_SPED"_s).SetAsInteger(padrao.tipoEstoqueSped);
    d.FieldByName(u"REGIME_TRIB_ISSQN"_s).SetAsString(padrao.regimeTribIssqn);
    d.FieldByName(u"IND_RAT_ISSQN"_s).SetAsString(padrao.indRatIssqn);
    d.FieldByName(u"CONTRIBUINTE_ICMS"_s).SetAsString(padrao.contribuinteIcms);
    // The defaults were written straight into the dataset, so the editors must be reloaded to show
    // them.
    binder_->load();
    // In insert mode these two calls just empty the grid and the connection edits, which may still
    // hold the data of the branch opened before.
    abreDadosPorUF();
    abreConexao();
    mostraParteSped();
    // dbeRazaoSocial is on the first page, which has to be the current one before the edit can
    // take the focus.
    pgcDetalhe->setCurrentIndex(0);
    dbeRazaoSocial->setFocus();
}

// The grid per state and the connection are loaded here, once editing has begun, and not while the
// user moves through the list.
void TfrmFiliais::actAlterarExecute()
{
    tarvo::ui::TfrmTempManut::actAlterarExecute();
    if (!emEdicao())
        return;
    abreDadosPorUF();
    abreConexao();
    mostraParteSped();
    pgcDetalhe->setCurrentIndex(0);
}

// The rows per state aren't part of the list query, so the whole record is read again for them.
// For a new branch, or one that can't be found, the grid stays empty.
void TfrmFiliais::abreDadosPorUF()
{
    wwdbgrdDadosUF->setRowCount(0);
    if (inserindo())
        return;
    const auto f = LeCadastroFilial(database(), empresa(), registros.FieldByName(u"COD_DIV"_s)
                                                               .AsInteger());
    if (!f)
        return;
    for (const DadoFiscalUF &d : f->dadosPorUF) {
        const int l = wwdbgrdDadosUF->rowCount();
        wwdbgrdDadosUF->insertRow(l);
        wwdbgrdDadosUF->setItem(l, 0, new QTableWidgetItem(d.uf));
        wwdbgrdDadosUF->setItem(l, 1, new QTableWidgetItem(d.ieSt));
    }
}

// The stored server, database and login are shown; the password never is.
void TfrmFiliais::abreConexao()
{
    // The flag is reset at the start, so the previous branch's typing can't make cadastro() send a
    // connection for this one.
    conexaoAlterada_ = false;
    for (QLineEdit *e : {edtServidor, edtBase, edtUsuario, edtSenha})
        e->clear();
    if (inserindo())
        return;
    const int filial = registros.FieldByName(u"COD_DIV"_s).AsInteger();
    // Read with a query of its own because the list query leaves the connection columns out.
    QSqlQuery q = database().exec(u"SELECT BD_DATASOURCE, BD_BASE FROM TDIVISAO WHERE COD_EMP = ?"
                                  " AND COD_DIV = ?"_s,
                                  {empresa(), filial});
    if (q.next()) {
        edtServidor->setText(q.value(0).toString().trimmed());
        edtBase->setText(q.value(1).toString().trimmed());
    }
    // Ends the result set before ConexaoDaFilial uses the same database connection; some SQL
    // drivers allow just one open result at a time.
    q.finish();
    if (const auto s = app::ConexaoDaFilial(database(), empresa(), filial))
        edtUsuario->setText(s->user);
}

// The new row exists in the grid alone until the save. If both of its cells are still blank by
// then, cadastro() skips it.
void TfrmFiliais::cxbtnAdicionarClick()
{
    if (!emEdicao())
        return;
    const int l = wwdbgrdDadosUF->rowCount();
    wwdbgrdDadosUF->insertRow(l);
    wwdbgrdDadosUF->setItem(l, 0, new QTableWidgetItem);
    wwdbgrdDadosUF->setItem(l, 1, new QTableWidgetItem);
    wwdbgrdDadosUF->setCurrentCell(l, 0);
}

void TfrmFiliais::cxbtnRemoverClick()
{
    // currentRow is -1 when no cell is current, so there is nothing to remove.
    if (!emEdicao() || wwdbgrdDadosUF->currentRow() < 0)
        return;
    wwdbgrdDadosUF->removeRow(wwdbgrdDadosUF->currentRow());
}

void TfrmFiliais::btnHelpMatrizPadraoClick()
{
    MensagemSistema(u"Matriz Padrão:\rQuando selecionada igual a sim, será a filial padrão para o"
                    " envio de informações na Geração SPED - EFD Constribuições."_s,
                    u"I"_s);
}

// Server and database are trimmed, but user and password go as typed, since a space may belong to
// them. The order of the values must follow the fields of ValoresConexaoFilial.
app::ValoresConexaoFilial TfrmFiliais::valoresConexao() const
{
    return {edtServidor->text().trimmed(), edtBase->text().trimmed(), edtUsuario->text(),
            edtSenha->text()};
}

// Tests what is in the edits now, saved or not. A branch being inserted has no number yet, so
// `filial` stays empty for it.
void TfrmFiliais::btnConexaoBDClick()
{
    if (!emEdicao()) {
        MensagemSistema(u"É necessário estar em modo de inserção ou edição para efetuar teste de"
                        " conexão!"_s,
                        u"I"_s);
        return;
    }
    std::optional<int> filial;
    if (!inserindo())
        filial = registros.FieldByName(u"COD_DIV"_s).AsInteger();
    const ResultadoTesteConexao r =
        TestaConexaoFilial(database(), empresa(), filial, valoresConexao());
    MensagemSistema(r.mensagem, r.ok ? u"I"_s : u"E"_s);
}

// A document that fails the check brings the focus back and skips the rest. A duplicate CNPJ is
// only reported: the focus isn't pulled back and the value stays.
void TfrmFiliais::dbCNPJExit()
{
    if (!emEdicao())
        return;
    const QString documento = texto(u"CNPJ"_s); // the edit may show it masked
    const ConferenciaDocumentoFilial c = ConfereDocumentoFilial(documento);
    if (!c.mensagem.isEmpty()) {
        MensagemSistema(c.mensagem, c.tipo);
        dbCNPJ->setFocus();
        return;
    }
    mostraMascaras();
    std::optional<int> filial;
    if (!inserindo())
        filial = registros.FieldByName(u"COD_DIV"_s).AsInteger();
    if (const QString aviso = AvisoCnpjDuplicadoFilial(database(), empresa(), filial, documento);
        !aviso.isEmpty())
        MensagemSistema(aviso, u"I"_s);
}

// Typing works on the stored digits; leaving shows them masked again.
void TfrmFiliais::dbCNPJEnter()
{
    // Fourteen is the length of a CNPJ without punctuation; mostraMascaras raises the limit to 18
    // for the masked form.
    dbCNPJ->setMaxLength(14);
    dbCNPJ->setText(registros.Active() ? texto(u"CNPJ"_s) : QString());
}

// Swaps the masked text for the stored one, as for the CNPJ, but with no change of length limit.
void TfrmFiliais::dbIEEnter()
{
    dbIE->setText(registros.Active() ? texto(u"IE"_s) : QString());
}

void TfrmFiliais::dbIEExit()
{
    // When Enter was pressed the edit still has the focus, so mostraMascaras leaves its text alone
    // until the user really moves away.
    mostraMascaras();
}

void TfrmFiliais::mostraMascaras()
{
    if (!registros.Active())
        return;
    // An edit with the focus is skipped so that the mask doesn't replace what is being typed. The
    // limit must rise before the text is set: 14 digits plus four marks, as in 00.000.000/0000-00,
    // make 18 characters, and a limit of 14 would cut them.
    if (!dbCNPJ->hasFocus()) {
        dbCNPJ->setMaxLength(18);
        dbCNPJ->setText(DocumentoFilialComMascara(texto(u"CNPJ"_s)));
    }
    if (!dbIE->hasFocus())
        dbIE->setText(IEFilialComMascara(texto(u"IE"_s)));
}

// Types 1 and 2 name the master branch and the third party; a new type starts them empty.
void TfrmFiliais::wwdblckTipoEstoqueSPEDChange()
{
    // The third party is cleared on any change of type, because the same number means a customer
    // under type 1 and a supplier under type 2. The master branch is cleared for type 0 and stays
    // when switching between 1 and 2.
    if (!emEdicao())
        return;
    if (texto(u"TIPO_ESTOQUE_SPED"_s).toInt() == 0)
        registros.FieldByName(u"FILIAL_MESTRE_ESTOQUE_SPED"_s).Clear();
    registros.FieldByName(u"CLI_FORN_ESTOQUE_SPED"_s).Clear();
    binder_->load();
    mostraParteSped();
}

// An empty type reads as 0, so the third-party part is hidden for it as well.
void TfrmFiliais::mostraParteSped()
{
    const int tipo = registros.Active() ? texto(u"TIPO_ESTOQUE_SPED"_s).toInt() : 0;
    const bool terceiro = tipo == 1 || tipo == 2;
    for (QWidget *w : std::initializer_list<QWidget *>{lblFilialMestre, dblcbFilialMestre,
                                                       lblCliFornEstoque, dbeCliFornEstoque,
                                                       btnPesquisarCliente, edtNomeCliFornEstoque})
        w->setVisible(terceiro);
    lblCliFornEstoque->setText(tipo == 2 ? u"Fornecedor"_s : u"Cliente"_s);
    // The code is looked up for types 1 and 2 only. A missing code, or one with no match, leaves
    // the name empty instead of showing the previous row's.
    const auto codigo = terceiro ? inteiro(texto(u"CLI_FORN_ESTOQUE_SPED"_s)) : std::nullopt;
    edtNomeCliFornEstoque->setText(
        codigo ? NomeClienteOuFornecedor(database(), empresa(), tipo, *codigo).value_or(QString())
               : QString());
}

void TfrmFiliais::actPesquisarClienteExecute()
{
    if (!emEdicao())
        return;
    const int tipo = texto(u"TIPO_ESTOQUE_SPED"_s).toInt();
    // The other types have no third party, so there is nothing to search for.
    if (tipo != 1 && tipo != 2)
        return;
    TfrmPesqClienteOuFornecedor pesquisa(database(), empresa(), tipo, this);
    pesquisa.exec();
    const auto escolhido = pesquisa.Escolhido();
    // Closing the dialog without a choice keeps the code already stored.
    if (!escolhido)
        return;
    registros.FieldByName(u"CLI_FORN_ESTOQUE_SPED"_s).SetAsInteger(escolhido->codigo);
    binder_->load();
    // The name has no bound column, so the binder's reload doesn't bring it and it is set here.
    edtNomeCliFornEstoque->setText(escolhido->nome.trimmed());
}

// Stores the city trimmed and in capitals, then replaces the IBGE code with the one looked up for
// that name. Both go to the dataset first, and the reload shows them.
void TfrmFiliais::dbCidadeExit()
{
    if (!emEdicao())
        return;
    const QString cidade = dbCidade->text().trimmed().toUpper();
    registros.FieldByName(u"CIDADE"_s).SetAsString(cidade);
    registros.FieldByName(u"COD_CID_IBGE"_s)
        .SetAsString(CodigoIbgeDaCidade(database(), empresa(), cidade));
    binder_->load();
}

void TfrmFiliais::bbtnPesquisarCEPClick()
{
    PesquisaCEP();
}

void TfrmFiliais::dbCEPExit()
{
    SaidaCEP();
}

// Reads the dataset and not the edits, so the masks on CNPJ and IE don't reach the record. The
// exceptions are the grid per state and the connection, which exist in the widgets alone.
CadastroFilial TfrmFiliais::cadastro() const
{
    CadastroFilial c;
    if (!inserindo())
        c.codDiv = registros.FieldByName(u"COD_DIV"_s).AsInteger();
    c.razaoSocial = texto(u"RAZAO_SOCIAL"_s);
    c.nomeFantasia = texto(u"NOME_FANTASIA"_s);
    c.matriz = texto(u"MATRIZ"_s);
    c.matrizPadrao = texto(u"MATRIZ_PADRAO"_s);
    c.uf = texto(u"UF"_s);
    c.codCidIbge = texto(u"COD_CID_IBGE"_s);
    c.cnpj = texto(u"CNPJ"_s);
    c.ie = texto(u"IE"_s);
    c.cep = CEPSemMascara(texto(u"CEP"_s));
    c.endereco = texto(u"ENDERECO"_s);
    c.numero = texto(u"NUMERO"_s);
    c.complemento = texto(u"COMPLEMENTO"_s);
    c.bairro = texto(u"BAIRRO"_s);
    c.cidade = texto(u"CIDADE"_s);
    c.telefones = texto(u"TELEFONES"_s);
    c.celular = texto(u"CELULAR"_s);
    c.fax = texto(u"FAX"_s);
    c.email = texto(u"EMAIL"_s);
    c.site = texto(u"SITE"_s);
    c.obs = texto(u"OBS"_s);
    c.inscricaoMunicipal = texto(u"INSCRICAO_MUNICIPAL"_s);
    c.contador = texto(u"CONTADOR"_s);
    if (const QString crt = texto(u"CRT"_s); !crt.isEmpty())
        c.crt = crt.toInt();
    c.regimeTribIssqn = texto(u"REGIME_TRIB_ISSQN"_s);
    c.indRatIssqn = texto(u"IND_RAT_ISSQN"_s);
    c.contribuinteIcms = texto(u"CONTRIBUINTE_ICMS"_s);
    c.ieSt = texto(u"IE_ST"_s);
    c.ufSt = texto(u"UF_ST"_s);
    c.habPisCofinsPorFilial = texto(u"HAB_PIS_COFINS_POR_FILIAL"_s);
    // An unanswered check box may leave the column empty; the record then gets an explicit "N".
    if (c.habPisCofinsPorFilial.isEmpty())
        c.habPisCofinsPorFilial = u"N"_s;
    // An empty rate stays without a value, which is different from a rate of 0.
    c.aliqPis = numero(texto(u"ALIQ_PIS"_s));
    c.aliqCofins = numero(texto(u"ALIQ_COFINS"_s));
    c.tipoDataFiscal = texto(u"TIPO_DATAFISCAL"_s).toInt();
    c.validaExpIndireta = texto(u"VALIDA_EXP_INDIRETA"_s);
    c.franquia = texto(u"FRANQUIA"_s);
    c.tipoEstoqueSped = texto(u"TIPO_ESTOQUE_SPED"_s).toInt();
    if (const QString m = texto(u"FILIAL_MESTRE_ESTOQUE_SPED"_s); !m.isEmpty())
        c.filialMestreEstoqueSped = m.toInt();
    // These two codes go through inteiro, so an empty column gives no value and not code 0.
    c.cliFornEstoqueSped = inteiro(texto(u"CLI_FORN_ESTOQUE_SPED"_s));
    c.codCfo = inteiro(texto(u"COD_CFO"_s));
    c.virtualFilial = texto(u"VIRTUAL"_s);
    c.codCliSap = texto(u"COD_CLI_SAP"_s);
    c.codVendSap = texto(u"COD_VEND_SAP"_s);
    c.ftpSincron = texto(u"FTP_SINCRON"_s);
    c.codLstprcReposicao = texto(u"COD_LSTPRC_REPOSICAO"_s);
    c.codTipoOp = texto(u"COD_TIPO_OP"_s);
    c.codCanal = texto(u"COD_CANAL"_s);
    c.codPagto = texto(u"COD_PAGTO"_s);
    c.codFormaPagto = texto(u"COD_FORMA_PAGTO"_s);
    c.frete = texto(u"FRETE"_s);
    c.codEndSap = texto(u"COD_END_SAP"_s);
    c.indiceFinCpgSap = numero(texto(u"INDICE_FIN_CPG_SAP"_s));
    c.regApuracaoSap = texto(u"REG_APURACAO_SAP"_s);
    c.codCentroDistribForn = texto(u"COD_CENTRO_DISTRIB_FORN"_s);
    // A row is dropped when both cells are blank. One with just the state or just the IE ST is
    // still passed on, so the rules see it. item() gives null for a cell that never got an item,
    // hence the test in `celula`.
    for (int l = 0; l < wwdbgrdDadosUF->rowCount(); ++l) {
        const auto celula = [&](int col) {
            const QTableWidgetItem *i = wwdbgrdDadosUF->item(l, col);
            return i ? i->text().trimmed() : QString();
        };
        if (!celula(0).isEmpty() || !celula(1).isEmpty())
            c.dadosPorUF.append({celula(0), celula(1)});
    }
    // Without typing in the connection edits the record carries no connection; a blank password
    // edit alone doesn't count as a change.
    if (conexaoAlterada_)
        c.conexao = valoresConexao();
    return c;
}

QVariant TfrmFiliais::gravaRegistro()
{
    // If this call throws, the lines after it don't run, so the typed password and the changed
    // flag are still there for another attempt.
    const QVariant chave = GravaFilial(database(), cadastro(), empresa(), autor());
    abreFiliaisMestre();
    // After a successful save the password leaves the screen, and the next save sends no
    // connection unless the user types in those edits again.
    edtSenha->clear();
    conexaoAlterada_ = false;
    return chave;
}

void TfrmFiliais::excluiRegistro()
{
    // A branch is identified by company and number together, so both are passed.
    ExcluiFilial(database(), empresa(), registros.FieldByName(u"COD_DIV"_s).AsInteger(), autor());
}

} // namespace tarvo::admin::ui
