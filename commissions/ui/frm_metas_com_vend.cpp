/*
 * Runs the register of monthly sales goals per seller, in four kinds chosen by tipo_: by seller
 * alone, or by seller and maker, class or product. A search fills adodtsMetas, which feeds the
 * list; new and edit put that dataset in Insert or Edit state, and this state is what the handlers
 * test through editando(). Saving gathers the form into a MetaVenda and hands it to
 * GravaMetaVenda(), not to the dataset, so voltaLista() then cancels the dataset's edit and
 * searches again. codigo_ holds the goal being edited and is 0 for a new one. Maker and class
 * goals also pass through CalculaSaldoMeta(), which settles whether they are general or split by
 * merchandise.
 */
#include "commissions/ui/frm_metas_com_vend.h"

#include "commissions/ui/frm_processa_copia_meta.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "pricing/ui/f_tab_prod.h"
#include "stock/ui/stock_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// The seller kind leaves the switch and takes the final return, so a value outside the enum would
// get that title too.
QString titulo(TipoMetaVenda tipo)
{
    switch (tipo) {
    case TipoMetaVenda::Fabricante:
        return u":: Metas por Vendedor X Fabricante ::"_s;
    case TipoMetaVenda::Classe:
        return u":: Metas por Vendedor X Classe ::"_s;
    case TipoMetaVenda::Produto:
        return u":: Metas por Vendedor X Produto ::"_s;
    case TipoMetaVenda::Vendedor:
        break;
    }
    return u":: Metas Por Vendedor ::"_s;
}

// The seller kind has no second dimension and would come out as "Produto" here, so callers test
// the kind first. The text also goes into the window's object name, so changing a caption changes
// that name.
QString nomeDimensao(TipoMetaVenda tipo)
{
    return tipo == TipoMetaVenda::Fabricante ? u"Fabricante"_s
           : tipo == TipoMetaVenda::Classe   ? u"Classe"_s
                                             : u"Produto"_s;
}

// Keeps blank apart from zero: an empty or all-spaces box gives no value, while "0" gives 0.
std::optional<double> valor(const QLineEdit *e)
{
    if (e->text().trimmed().isEmpty())
        return std::nullopt;
    return TextoParaValor(e->text());
}

// Blank gives no value, as in valor(). Text that is not a number would give 0, but the boxes read
// through here carry integer validators.
std::optional<int> inteiro(const QLineEdit *e)
{
    if (e->text().trimmed().isEmpty())
        return std::nullopt;
    return e->text().trimmed().toInt();
}

// Returns 0 when nothing is selected, which the checks in CalculaSaldoMeta() treat as missing.
int codigoDe(const QComboBox *c)
{
    return c->currentData().isNull() ? 0 : c->currentData().toInt();
}

// A null code, or one that is not in the list, leaves the combo with no selection, because
// findData() returns -1 for it. The lists must therefore be loaded before a record is shown.
void escolhe(QComboBox *c, const QVariant &codigo)
{
    const int i = codigo.isNull() ? -1 : c->findData(codigo.toInt());
    c->setCurrentIndex(i);
}

QLineEdit *caixa(QWidget *pai, const char *nome, int largura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaximumWidth(largura);
    return e;
}

} // namespace

// Order matters here: the pages are built before the tab handler is connected, as that handler
// uses them. The dataset gets its SQL but is not opened; the first rows come with FormShow().
TfrmMetasComVendFamilia::TfrmMetasComVendFamilia(db::Database &db, TipoMetaVenda tipo,
                                                 QWidget *parent)
    : TfrmTempManut(parent), adodtsMetas(&db), db_(db), tipo_(tipo)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(tipo == TipoMetaVenda::Vendedor ? u"frmMetasComVend"_s
                                                  : u"frmMetasComVend"_s + nomeDimensao(tipo));
    setWindowTitle(titulo(tipo));
    setRoutine(u"Vendas"_s, kMenuMetas, ItemDireitoMeta(tipo));
    rdbOpc1->setText(u"Vendedor"_s);
    // The seller kind has two search options, so its second button means the period; in the other
    // kinds the period is the third. PesquisaMetas() makes the same distinction when it numbers
    // the option.
    if (tipo == TipoMetaVenda::Vendedor) {
        rdbOpc2->setText(u"Período"_s);
        rdbOpc3->hide();
    } else {
        rdbOpc2->setText(nomeDimensao(tipo));
        rdbOpc3->setText(u"Período"_s);
    }
    rdbOpc1->setChecked(true);
    ckbPorSemelhanca->setChecked(true);
    // Maker and class: choosing an option clears the text and searches; the product and seller
    // registers wait for the next key.
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3})
        if (doisNiveis())
            connect(opcao, &QRadioButton::clicked, this, [this] {
                guardedCall([this] {
                    edtTxtPesquisa->clear();
                    PesquisaMetas(false);
                });
            });
    // Drops the connections that already lead from this signal to the form, so that a click runs
    // the handler below and not an earlier one as well. It has to stay ahead of the connect, or it
    // would remove the new one too.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        guardedCall([this] {
            ckbTodosRegistrosClick();
            PesquisaMetas(true);
        });
    });
    const ConsultaMetas base = ListaMetasVenda(tipo, db::currentCompany());
    adodtsMetas.setSql(base.sql);
    adodtsMetas.setParams(base.params);
    setDataset(&adodtsMetas);
    // The order of the appends is the order of the columns. The branch comes before the goal
    // values in the seller kind and after them in the others, hence its two separate places.
    QList<db::DatasetModel::Column> colunas{{u"MES_ANO"_s, u"Período"_s},
                                            {u"VENDEDOR"_s, u"Vendedor"_s}};
    if (tipo == TipoMetaVenda::Fabricante)
        colunas << db::DatasetModel::Column{u"FABRICANTE"_s, u"Fabricante"_s};
    if (tipo == TipoMetaVenda::Classe)
        colunas << db::DatasetModel::Column{u"CLASSE"_s, u"Classe"_s};
    if (doisNiveis())
        colunas << db::DatasetModel::Column{u"MERCADORIA"_s, u"Mercadoria"_s};
    if (tipo == TipoMetaVenda::Produto)
        colunas << db::DatasetModel::Column{u"PRODUTO"_s, u"Produto"_s};
    if (tipo == TipoMetaVenda::Vendedor)
        colunas << db::DatasetModel::Column{u"COD_DIV"_s, u"Filial"_s};
    colunas << db::DatasetModel::Column{u"META_RS"_s, u"Meta R$"_s}
            << db::DatasetModel::Column{u"META_QTD"_s, u"Meta Qtd"_s};
    if (tipo == TipoMetaVenda::Vendedor)
        colunas << db::DatasetModel::Column{u"META_PEDIDOS"_s, u"Meta Pedidos"_s}
                << db::DatasetModel::Column{u"META_POSIT"_s, u"Meta Positivação"_s}
                << db::DatasetModel::Column{u"DIAS_UTEIS"_s, u"Dias Úteis"_s};
    else
        colunas << db::DatasetModel::Column{u"COD_DIV"_s, u"Filial"_s};
    colunas << db::DatasetModel::Column{u"USUARIO_CAD"_s, u"Usuário Cad."_s}
            << db::DatasetModel::Column{u"DATA_CAD"_s, u"Data Cad."_s}
            << db::DatasetModel::Column{u"USUARIO_ALT"_s, u"Usuário Alt."_s}
            << db::DatasetModel::Column{u"DATA_ALT"_s, u"Data Alt."_s};
    model()->setColumns(colunas);
    montaDetalhe();
    montaTiposMovimento();
    // Points the base window's actions at the methods of this class. New, edit and cancel still
    // call the base version from inside; save and delete do not, and do the whole job here.
    rebindAction(actNovo, &TfrmMetasComVendFamilia::actNovoExecute);
    rebindAction(actAlterar, &TfrmMetasComVendFamilia::actAlterarExecute);
    rebindAction(actSalvar, &TfrmMetasComVendFamilia::actSalvarExecute);
    rebindAction(actCancelar, &TfrmMetasComVendFamilia::actCancelarExecute);
    rebindAction(actExcluir, &TfrmMetasComVendFamilia::actExcluirExecute);
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcPrincipal->currentWidget() == tbsTiposMovimento)
            guardedCall([this] { MarcaTiposMovimentoMeta(); });
    });
}

// adodtsMetas is a member and is destroyed before the child widgets, which go later in the QWidget
// destructor. The grid lets go of its model first, so that it does not outlive the data it shows.
TfrmMetasComVendFamilia::~TfrmMetasComVendFamilia()
{
    dbGridMain->setModel(nullptr);
}

// True for the kinds whose goal may be a general one or be divided into merchandise. It governs
// the merchandise box, the goal type and the balance labels.
bool TfrmMetasComVendFamilia::doisNiveis() const
{
    return tipo_ == TipoMetaVenda::Fabricante || tipo_ == TipoMetaVenda::Classe;
}

// Builds the product code box or the maker/class combo, not both, and is not called for the seller
// kind. The other pointer stays unset, and the rest of the class tests edtCodProd and cbbDimensao
// before using them.
void TfrmMetasComVendFamilia::montaDimensao(QWidget *pai, QGridLayout *g, int linha)
{
    g->addWidget(new QLabel(nomeDimensao(tipo_), pai), linha, 0);
    if (tipo_ == TipoMetaVenda::Produto) {
        auto *l = new QHBoxLayout;
        edtCodProd = caixa(pai, "edtCodProd", 90);
        // Nine digits at most, which fits the int that metaDigitada() converts the text to.
        edtCodProd->setValidator(new QIntValidator(0, 999999999, edtCodProd));
        edtDescProd = caixa(pai, "edtDescProd", 400);
        edtDescProd->setReadOnly(true);
        edtDescProd->setMinimumWidth(300);
        auto *pesquisa = new QToolButton(pai);
        pesquisa->setObjectName(u"btnPesquisaProd"_s);
        pesquisa->setText(u"..."_s);
        pesquisa->setToolTip(u"Pesquisar"_s);
        l->addWidget(edtCodProd);
        l->addWidget(pesquisa);
        l->addWidget(edtDescProd, 1);
        g->addLayout(l, linha, 1, 1, 3);
        connect(pesquisa, &QToolButton::clicked, this, [this] { pesquisaProduto(); });
        connect(edtCodProd, &QLineEdit::editingFinished, this,
                [this] { guardedCall([this] { validaProduto(); }); });
        return;
    }
    cbbDimensao = new QComboBox(pai);
    cbbDimensao->setObjectName(tipo_ == TipoMetaVenda::Fabricante ? u"cbbFabricante"_s
                                                                  : u"cbbClasse"_s);
    cbbDimensao->setMinimumWidth(300);
    g->addWidget(cbbDimensao, linha, 1, 1, 3);
}

// Boxes that a kind does not use are still created and then hidden, so limpa() and metaDigitada()
// can reach them without a null test. The exceptions are the dimension widgets and btnCopia, which
// exist by kind. A new box must follow one of these two patterns.
void TfrmMetasComVendFamilia::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *g = new QGridLayout;
    edtCodigo = caixa(tbsDetalhe, "edtCodigo", 90);
    edtCodigo->setReadOnly(true);
    cbbFilial = new QComboBox(tbsDetalhe);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbVendedor = new QComboBox(tbsDetalhe);
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    for (QComboBox *c : {cbbFilial, cbbVendedor})
        c->setMinimumWidth(300);
    // The last widget of a row advances linha, so optional rows leave no gap. Code, branch and
    // seller take rows 0 to 2; the goal values then land on row 3 in the seller kind and on row 4
    // in the others, after the dimension.
    int linha = 0;
    g->addWidget(new QLabel(u"Código"_s, tbsDetalhe), linha, 0);
    g->addWidget(edtCodigo, linha++, 1);
    g->addWidget(new QLabel(u"Filial"_s, tbsDetalhe), linha, 0);
    g->addWidget(cbbFilial, linha++, 1, 1, 3);
    g->addWidget(new QLabel(u"Vendedor"_s, tbsDetalhe), linha, 0);
    g->addWidget(cbbVendedor, linha++, 1, 1, 3);
    if (tipo_ != TipoMetaVenda::Vendedor)
        montaDimensao(tbsDetalhe, g, linha++);
    edtMetaRs = caixa(tbsDetalhe, "edtMetaRs", 140);
    edtMetaQtd = caixa(tbsDetalhe, "edtMetaQtd", 140);
    for (QLineEdit *e : {edtMetaRs, edtMetaQtd})
        e->setAlignment(Qt::AlignRight);
    g->addWidget(new QLabel(u"Meta R$"_s, tbsDetalhe), linha, 0);
    g->addWidget(edtMetaRs, linha, 1);
    g->addWidget(new QLabel(u"Meta Qtd"_s, tbsDetalhe), linha, 2);
    g->addWidget(edtMetaQtd, linha++, 3);
    cbbPeriodicidade = new QComboBox(tbsDetalhe);
    cbbPeriodicidade->setObjectName(u"cbbPeriodicidade"_s);
    // Qt selects the first item added to an empty combo, so the monthly period is chosen from the
    // start, and limpa() leaves it alone.
    cbbPeriodicidade->addItem(u"Mensal"_s, u"M"_s);
    edtMesAno = caixa(tbsDetalhe, "edtMesAno", 90);
    // With this mask text() keeps the slash and drops the blanks: an untouched box reads "/" and a
    // full one, such as "03/2025", has 7 characters. metaDigitada() and CalculaSaldoMeta() depend
    // on both facts.
    edtMesAno->setInputMask(u"99/9999;_"_s);
    g->addWidget(new QLabel(u"Periodicidade"_s, tbsDetalhe), linha, 0);
    g->addWidget(cbbPeriodicidade, linha, 1);
    g->addWidget(new QLabel(u"Mês e Ano"_s, tbsDetalhe), linha, 2);
    g->addWidget(edtMesAno, linha++, 3);
    edtDiasUteis = caixa(tbsDetalhe, "edtDiasUteis", 60);
    edtDiasUteis->setValidator(new QIntValidator(0, 31, edtDiasUteis));
    if (tipo_ != TipoMetaVenda::Produto) {
        g->addWidget(new QLabel(u"Dias Úteis"_s, tbsDetalhe), linha, 0);
        g->addWidget(edtDiasUteis, linha++, 1);
    } else {
        // Hidden and not filled for products, so the working days of such a goal are read back as
        // no value.
        edtDiasUteis->hide();
    }
    edtMetaPosit = caixa(tbsDetalhe, "edtMetaPosit", 90);
    edtMetaPedidos = caixa(tbsDetalhe, "edtMetaPedidos", 90);
    for (QLineEdit *e : {edtMetaPosit, edtMetaPedidos})
        e->setValidator(new QIntValidator(0, 999999, e));
    if (tipo_ == TipoMetaVenda::Vendedor) {
        g->addWidget(new QLabel(u"Meta Cli. Positivados"_s, tbsDetalhe), linha, 0);
        g->addWidget(edtMetaPosit, linha, 1);
        g->addWidget(new QLabel(u"Meta Qtd. Pedidos"_s, tbsDetalhe), linha, 2);
        g->addWidget(edtMetaPedidos, linha++, 3);
    } else {
        edtMetaPosit->hide();
        edtMetaPedidos->hide();
    }
    cbbMercadoria = new QComboBox(tbsDetalhe);
    cbbMercadoria->setObjectName(u"cbbMercadoria"_s);
    cbbMercadoria->setMinimumWidth(300);
    rdbGeral = new QRadioButton(u"Geral"_s, tbsDetalhe);
    rdbGeral->setObjectName(u"rdbGeral"_s);
    rdbPorMercadoria = new QRadioButton(u"Por Mercadoria"_s, tbsDetalhe);
    rdbPorMercadoria->setObjectName(u"rdbPorMercadoria"_s);
    lblDisponivel = new QLabel(u"Disponível p/ cadastro"_s, tbsDetalhe);
    lblSaldoRs = new QLabel(u"R$ 0,00"_s, tbsDetalhe);
    lblSaldoRs->setObjectName(u"lblSaldoRs"_s);
    lblSaldoQtd = new QLabel(u"Qtd 0,000"_s, tbsDetalhe);
    lblSaldoQtd->setObjectName(u"lblSaldoQtd"_s);
    if (doisNiveis()) {
        g->addWidget(new QLabel(u"Mercadoria"_s, tbsDetalhe), linha, 0);
        g->addWidget(cbbMercadoria, linha++, 1, 1, 3);
        auto *tipoMeta = new QGroupBox(u"Tipo da Meta"_s, tbsDetalhe);
        tipoMeta->setObjectName(u"rdgTipoMeta"_s);
        auto *t = new QHBoxLayout(tipoMeta);
        t->addWidget(rdbGeral);
        t->addWidget(rdbPorMercadoria);
        auto *ajuda = new QPushButton(u"?"_s, tipoMeta);
        ajuda->setObjectName(u"btnAjudaTipoMeta"_s);
        ajuda->setToolTip(u"Detalhes do tipo da meta"_s);
        ajuda->setFixedWidth(28);
        t->addWidget(ajuda);
        connect(ajuda, &QPushButton::clicked, this, [this] {
            MensagemSistema(u"O tipo da meta é definido de forma automática pelo sistema:\r\r"
                            "Tipo GERAL: Meta total para determinada Filial, Vendedor, %1 e"
                            " Período.\rTipo POR MERCADORIA: Meta geral dividida em"
                            " mercadorias."_s.arg(nomeDimensao(tipo_)),
                            u"I"_s);
        });
        // clicked comes from the user, not from setChecked(). That is why the code can select the
        // general type elsewhere without emptying or locking the merchandise box; connecting
        // toggled instead would change this.
        connect(rdbGeral, &QRadioButton::clicked, this, [this] {
            cbbMercadoria->setCurrentIndex(-1);
            cbbMercadoria->setEnabled(false);
        });
        connect(rdbPorMercadoria, &QRadioButton::clicked, this,
                [this] { cbbMercadoria->setEnabled(true); });
        g->addWidget(tipoMeta, linha, 0, 1, 2);
        auto *saldo = new QHBoxLayout;
        saldo->addWidget(lblDisponivel);
        saldo->addWidget(lblSaldoRs);
        saldo->addWidget(lblSaldoQtd);
        g->addLayout(saldo, linha++, 2, 1, 2);
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{cbbMercadoria, rdbGeral,
                                                           rdbPorMercadoria, lblDisponivel,
                                                           lblSaldoRs, lblSaldoQtd})
            w->hide();
    }
    g->setColumnStretch(4, 1);
    layout->addLayout(g);
    auto *auditoria = new QHBoxLayout;
    auto *cad = new QGroupBox(u"Cadastro"_s, tbsDetalhe);
    lblAuditCad = new QLabel(cad);
    lblAuditCad->setObjectName(u"lblAuditCad"_s);
    (new QVBoxLayout(cad))->addWidget(lblAuditCad);
    auto *alt = new QGroupBox(u"Alteração"_s, tbsDetalhe);
    lblAuditAlt = new QLabel(alt);
    lblAuditAlt->setObjectName(u"lblAuditAlt"_s);
    (new QVBoxLayout(alt))->addWidget(lblAuditAlt);
    for (QGroupBox *b : {cad, alt})
        b->setMinimumWidth(260);
    auditoria->addWidget(cad);
    auditoria->addWidget(alt);
    auditoria->addStretch(1);
    layout->addLayout(auditoria);
    if (tipo_ != TipoMetaVenda::Vendedor) {
        // Not created for the seller kind, so btnCopia has to be tested before use.
        btnCopia = new QPushButton(u"Cópia de Metas"_s, this);
        btnCopia->setObjectName(u"btnCopia"_s);
        btnCopia->setToolTip(u"Cópia de Metas"_s);
        btnCopia->setShortcut(QKeySequence(u"Ctrl+M"_s));
        connect(btnCopia, &QPushButton::clicked, this,
                [this] { guardedCall([this] { actCopiaExecute(); }); });
        // Below the pages, so that it serves the list as well.
        tblBottom->addWidget(btnCopia);
    }
    layout->addStretch(1);
    for (QLineEdit *e : {edtMesAno, edtMetaRs, edtMetaQtd})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // These boxes also lose focus while the list is merely being browsed; without the
            // state test the check would then complain about missing fields. For a new goal this
            // is the call that unlocks the amounts, once the month has been typed.
            if (editando() && doisNiveis())
                guardedCall([this] { CalculaSaldoMeta(); });
        });
    mostraSaldo(false);
}

// The page has no parent until addTab() takes ownership of it. The list starts empty and is filled
// by MarcaTiposMovimentoMeta().
void TfrmMetasComVendFamilia::montaTiposMovimento()
{
    tbsTiposMovimento = new QWidget;
    tbsTiposMovimento->setObjectName(u"tbsTiposMovimento"_s);
    auto *layout = new QVBoxLayout(tbsTiposMovimento);
    auto *grupo = new QGroupBox(u"Tipos De Movimentos"_s, tbsTiposMovimento);
    grupo->setObjectName(u"grbTiposMovimento"_s);
    chkTiposMovimento = new QListWidget(grupo);
    chkTiposMovimento->setObjectName(u"chkTiposMovimento"_s);
    (new QVBoxLayout(grupo))->addWidget(chkTiposMovimento);
    layout->addWidget(grupo);
    pgcPrincipal->addTab(tbsTiposMovimento, u"...&Tipos de Movimentos..."_s);
}

// Reloads the combos for the current company, with the sellers also depending on the user's scope.
// The codes are stored as int item data, the type that escolhe() searches for and codigoDe()
// reads.
void TfrmMetasComVendFamilia::carregaListas()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::LookupScope escopo = app::lookupScope(db_, db::currentCompany(), u.userCode);
    // sql must stop at the table name, because the company filter and the order are appended to
    // it. Its first column becomes the stored code and its second the visible text.
    const auto preenche = [this](QComboBox *c, const QString &sql) {
        c->clear();
        QSqlQuery q = db_.exec(sql + u" WHERE COD_EMP = ? ORDER BY DESCRICAO"_s,
                               {db::currentCompany()});
        while (q.next())
            c->addItem(q.value(1).toString(), q.value(0).toInt());
    };
    cbbFilial->clear();
    QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                           " ORDER BY COD_DIV"_s,
                           {db::currentCompany()});
    // The two zeros are literal text and not padding: branch 1 named Centro is listed as
    // "001-Centro".
    while (q.next())
        cbbFilial->addItem(u"00%1-%2"_s.arg(q.value(0).toInt()).arg(q.value(1).toString()),
                           q.value(0).toInt());
    PreencheComboVendedores(db_, escopo, false, cbbVendedor);
    // Every maker, class and group of the company, with or without products.
    if (tipo_ == TipoMetaVenda::Fabricante)
        preenche(cbbDimensao, u"SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE"_s);
    if (tipo_ == TipoMetaVenda::Classe)
        preenche(cbbDimensao, u"SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES"_s);
    if (doisNiveis())
        preenche(cbbMercadoria, u"SELECT COD_GRUPO, DESCRICAO FROM CE_GRUPOS"_s);
    // Filling an empty combo selects its first item, so the selection is removed; otherwise a new
    // goal would start with a branch and a seller nobody chose. cbbDimensao is null in the seller
    // and product kinds.
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbDimensao, cbbMercadoria})
        if (c)
            c->setCurrentIndex(-1);
}

// The dataset's state is the one record of whether a goal is being edited. Signal handlers ask
// here first, as they can also fire while the list is in use.
bool TfrmMetasComVendFamilia::editando() const
{
    return adodtsMetas.State() == db::DatasetState::Insert ||
           adodtsMetas.State() == db::DatasetState::Edit;
}

void TfrmMetasComVendFamilia::FormShow()
{
    TfrmTempManut::FormShow();
    carregaListas();
    PesquisaMetas(true);
}

// An empty text asks for the full list in the maker and class kinds. The product and seller kinds
// pass false even then, and leave the outcome to the query and to the "all records" box.
void TfrmMetasComVendFamilia::Pesquisar()
{
    const QString texto = edtTxtPesquisa->text().trimmed();
    PesquisaMetas(texto.isEmpty() && tipo_ != TipoMetaVenda::Produto &&
                  tipo_ != TipoMetaVenda::Vendedor);
}

// Builds the query from the search bar and reopens the dataset with it. The list shows the new
// result and the previous current row is lost, so a caller that wants a given goal has to locate
// it afterwards.
void TfrmMetasComVendFamilia::PesquisaMetas(bool todos)
{
    // 0 searches by seller, 1 by the dimension and 2 by the period. In the seller kind the second
    // button already means the period, so it gives 2 and skips 1.
    const int opcao = rdbOpc1->isChecked() ? 0
                      : tipo_ == TipoMetaVenda::Vendedor
                          ? 2
                          : (rdbOpc2->isChecked() ? 1 : 2);
    const ConsultaMetas c = PesquisaMetasVenda(
        tipo_, db::currentCompany(), opcao, edtTxtPesquisa->text().trimmed(),
        ckbPorSemelhanca->isChecked(), todos || ckbTodosRegistros->isChecked());
    try {
        adodtsMetas.Close();
        adodtsMetas.setSql(c.sql);
        adodtsMetas.setParams(c.params);
        adodtsMetas.Open();
    } catch (const Error &e) {
        // The error ends here and callers carry on as if the search had worked.
        // actAlterarExecute() and actExcluirExecute() therefore test Active() before touching a
        // record.
        MensagemSistema(u"ERRO ao pesquisar Metas!\nMsg.Original: "_s + e.message(), u"E"_s);
    }
}

// Empties the boxes and selections but leaves codigo_, the goal type and the movement types alone;
// actNovoExecute() resets those itself.
void TfrmMetasComVendFamilia::limpa()
{
    edtCodigo->setText(u"0"_s);
    for (QLineEdit *e : {edtMetaRs, edtMetaQtd, edtMesAno, edtDiasUteis, edtMetaPosit,
                         edtMetaPedidos})
        e->clear();
    if (edtCodProd) {
        edtCodProd->clear();
        edtDescProd->clear();
    }
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbDimensao, cbbMercadoria})
        if (c)
            c->setCurrentIndex(-1);
    lblAuditCad->clear();
    lblAuditAlt->clear();
}

// Copies the dataset's current row into the form, so the dataset must be open and not empty, which
// the caller checks. Setting codigo_ here is what makes a later save and the movement types refer
// to this goal.
void TfrmMetasComVendFamilia::preencheDoRegistro()
{
    const auto campo = [this](const char *nome) {
        return adodtsMetas.FieldByName(QString::fromLatin1(nome)).Value();
    };
    codigo_ = campo("COD_META").toInt();
    edtCodigo->setText(QString::number(codigo_));
    escolhe(cbbFilial, campo("COD_DIV"));
    escolhe(cbbVendedor, campo("COD_VEND"));
    edtMetaRs->setText(formatFloat(campo("META_RS").toDouble(), 2, false));
    edtMetaQtd->setText(formatFloat(campo("META_QTD").toDouble(), 3, false));
    edtMesAno->setText(campo("MES_ANO").toString());
    // A null stays blank instead of turning into 0, and metaDigitada() reads the blank back as no
    // value.
    if (tipo_ != TipoMetaVenda::Produto)
        edtDiasUteis->setText(campo("DIAS_UTEIS").isNull() ? QString()
                                                           : campo("DIAS_UTEIS").toString());
    if (tipo_ == TipoMetaVenda::Vendedor) {
        edtMetaPosit->setText(QString::number(campo("META_POSIT").toInt()));
        edtMetaPedidos->setText(QString::number(campo("META_PEDIDOS").toInt()));
    }
    if (tipo_ == TipoMetaVenda::Produto) {
        edtCodProd->setText(QString::number(campo("COD_PROD").toInt()));
        edtDescProd->setText(campo("PRODUTO").toString());
    }
    if (cbbDimensao)
        escolhe(cbbDimensao, campo(tipo_ == TipoMetaVenda::Fabricante ? "COD_FABRIC"
                                                                       : "COD_CLASSE"));
    if (doisNiveis()) {
        escolhe(cbbMercadoria, campo("COD_MERC"));
        // Anything other than "M", null included, counts as a general goal.
        const bool geral = campo("TIPO_META").toString() != u"M";
        rdbGeral->setChecked(geral);
        rdbPorMercadoria->setChecked(!geral);
    }
    lblAuditCad->setText(campo("USUARIO_CAD").toString() + u"  "_s +
                         db::toDateTime(campo("DATA_CAD")).toString(u"dd/MM/yyyy HH:mm"_s));
    lblAuditAlt->setText(campo("USUARIO_ALT").toString() + u"  "_s +
                         db::toDateTime(campo("DATA_ALT")).toString(u"dd/MM/yyyy HH:mm"_s));
}

// Gathers the form as it stands and judges nothing: missing choices come out as 0 or as no value,
// and the checks are left to CalculaSaldoMeta() and GravaMetaVenda().
MetaVenda TfrmMetasComVendFamilia::metaDigitada() const
{
    MetaVenda m;
    m.codigo = codigo_;
    m.filial = codigoDe(cbbFilial);
    m.vendedor = codigoDe(cbbVendedor);
    if (cbbDimensao)
        m.dimensao = codigoDe(cbbDimensao);
    if (edtCodProd)
        m.dimensao = edtCodProd->text().trimmed().toInt();
    // Left unset when nothing is selected, so that "no merchandise" differs from a code;
    // CalculaSaldoMeta() tests for exactly that.
    if (doisNiveis() && codigoDe(cbbMercadoria) > 0)
        m.mercadoria = codigoDe(cbbMercadoria);
    m.mesAno = edtMesAno->text().trimmed();
    // An untouched masked box still yields its slash, which would otherwise pass for a typed
    // period.
    if (m.mesAno == u"/")
        m.mesAno.clear();
    m.metaRs = valor(edtMetaRs);
    m.metaQtd = valor(edtMetaQtd);
    m.diasUteis = inteiro(edtDiasUteis);
    if (tipo_ == TipoMetaVenda::Vendedor) {
        m.metaPosit = inteiro(edtMetaPosit);
        m.metaPedidos = inteiro(edtMetaPedidos);
    }
    // Reads the ticks from the list itself, so MarcaTiposMovimentoMeta() must have filled it
    // before a save. Both new and edit call it.
    for (int i = 0; i < chkTiposMovimento->count(); ++i)
        if (chkTiposMovimento->item(i)->checkState() == Qt::Checked)
            m.tiposMovimento << chkTiposMovimento->item(i)->data(Qt::UserRole).toInt();
    return m;
}

// First collects the movement types linked to the goal, then rebuilds the list with one item per
// type of the company and ticks those in the set. With codigo_ at 0 no link is read and the items
// come out unticked. The links are stored per kind, hence the four queries.
void TfrmMetasComVendFamilia::MarcaTiposMovimentoMeta()
{
    QSet<int> marcados;
    if (codigo_ > 0) {
        db::RowSet links;
        switch (tipo_) {
        case TipoMetaVenda::Produto:
            links = PRC_ERP_CONS_META_VENDPROD_TIPO_MOVTO(db_, db::currentCompany(), codigo_);
            break;
        case TipoMetaVenda::Fabricante:
            links = PRC_ERP_CONS_META_VENDFABRIC_TIPO_MOVTO(db_, db::currentCompany(), codigo_);
            break;
        case TipoMetaVenda::Classe:
            links = PRC_ERP_CONS_META_VENDCLASSE_TIPO_MOVTO(db_, db::currentCompany(), codigo_);
            break;
        case TipoMetaVenda::Vendedor:
            links = PRC_ERP_CONS_META_VEND_TIPO_MOVTO(db_, db::currentCompany(), codigo_);
            break;
        }
        for (qsizetype i = 0; i < links.rows.size(); ++i)
            marcados.insert(links.value(i, u"TIPO_MOVTO"_s).toInt());
    }
    chkTiposMovimento->clear();
    for (const TipoMovimentoMeta &t : TiposMovimentoMeta(db_, db::currentCompany())) {
        auto *item = new QListWidgetItem(t.descricao, chkTiposMovimento);
        item->setData(Qt::UserRole, t.codigo);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(marcados.contains(t.codigo) ? Qt::Checked : Qt::Unchecked);
    }
    // The list can be changed only during an edit, so this method has to run after the dataset has
    // changed state.
    chkTiposMovimento->setEnabled(editando());
}

// Kinds without merchandise keep the labels hidden whatever is asked, so callers need not test the
// kind.
void TfrmMetasComVendFamilia::mostraSaldo(bool visivel)
{
    for (QLabel *l : {lblDisponivel, lblSaldoRs, lblSaldoQtd})
        l->setVisible(visivel && doisNiveis());
}

void TfrmMetasComVendFamilia::habilitaValores(bool habilita)
{
    edtMetaRs->setEnabled(habilita);
    edtMetaQtd->setEnabled(habilita);
}

void TfrmMetasComVendFamilia::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    // The base call is what starts the insert. If the dataset did not enter an edit state, the
    // form is left as it was.
    if (!editando())
        return;
    // Reset before MarcaTiposMovimentoMeta() runs, or the new goal would show the movement types
    // of the last one edited.
    codigo_ = 0;
    limpa();
    if (btnCopia)
        btnCopia->setEnabled(false);
    // The amounts stay locked until CalculaSaldoMeta() has settled the type of the goal. The
    // merchandise box stays open although "Geral" is marked, since that choice is provisional.
    if (doisNiveis()) {
        rdbGeral->setChecked(true);
        cbbMercadoria->setEnabled(true);
        habilitaValores(false);
    }
    MarcaTiposMovimentoMeta();
    cbbFilial->setFocus();
}

void TfrmMetasComVendFamilia::actAlterarExecute()
{
    if (!adodtsMetas.Active() || adodtsMetas.IsEmpty())
        return;
    // The form is filled from the current row before the base method changes the dataset's state.
    preencheDoRegistro();
    TfrmTempManut::actAlterarExecute();
    if (!editando())
        return;
    if (btnCopia)
        btnCopia->setEnabled(false);
    if (doisNiveis())
        CalculaSaldoMeta();
    // Comes after the base call, since the list is enabled according to editando().
    MarcaTiposMovimentoMeta();
}

// Checks the key fields, lets the stored goals decide the type and, for a goal by merchandise,
// shows the balance still free. Returns false after telling the user what stops the goal, and true
// when it may go on or when the check does not apply.
bool TfrmMetasComVendFamilia::CalculaSaldoMeta()
{
    if (!doisNiveis() || !editando())
        return true;
    const MetaVenda m = metaDigitada();
    const QString nome = nomeDimensao(tipo_);
    QString falta;
    QString campo;
    // The first missing field in this order is the one reported. The month must have 7 characters,
    // as in "03/2025", before ConfereMesAno() sees it, and a true result from that call means the
    // month is wrong.
    if (m.filial <= 0)
        falta = u"Informe a Filial antes de continuar!"_s, campo = u"Filial"_s;
    else if (m.dimensao <= 0)
        falta = (tipo_ == TipoMetaVenda::Fabricante ? u"Informe o Fabricante antes de continuar!"_s
                                                    : u"Informe a Classe antes de continuar!"_s),
        campo = u"Dimensao"_s;
    else if (m.mesAno.size() != 7)
        falta = u"Informe o Mês e Ano antes de continuar!"_s, campo = u"MesAno"_s;
    else if (ConfereMesAno(m.mesAno))
        falta = u"Informação de Mês incorreta!"_s, campo = u"MesAno"_s;
    else if (m.vendedor <= 0)
        falta = u"Informe o Vendedor antes de continuar!"_s, campo = u"Vendedor"_s;
    if (!falta.isEmpty()) {
        MensagemSistema(falta, u"I"_s);
        focaCampo(campo);
        return false;
    }
    // The type comes from DefineTipoMeta() and replaces whatever the user marked in the radio
    // buttons.
    const bool geral = DefineTipoMeta(db_, db::currentCompany(), tipo_, m) == u"G";
    rdbGeral->setChecked(geral);
    rdbPorMercadoria->setChecked(!geral);
    // A general goal has no merchandise and no balance to respect, so its amounts are unlocked at
    // once.
    if (geral) {
        cbbMercadoria->setCurrentIndex(-1);
        cbbMercadoria->setEnabled(false);
        mostraSaldo(false);
        habilitaValores(true);
        return true;
    }
    cbbMercadoria->setEnabled(true);
    if (!m.mercadoria) {
        MensagemSistema(u"Informe a Mercadoria antes de continuar!"_s, u"I"_s);
        focaCampo(u"Mercadoria"_s);
        return false;
    }
    // The namespace is needed: a plain CalculaSaldoMeta would find this method, which hides the
    // free function of the same name.
    const SaldoMeta saldo = commissions::CalculaSaldoMeta(db_, db::currentCompany(), tipo_, m);
    mostraSaldo(true);
    lblSaldoRs->setText(u"R$ "_s + formatFloat(saldo.rs, 2, false));
    lblSaldoQtd->setText(u"Qtd "_s + formatFloat(saldo.qtd, 3, false));
    // Returns before the amounts are unlocked, so they keep the state they had; in a new goal that
    // is locked until a check succeeds.
    if (saldo.semSaldo()) {
        MensagemSistema(MensagemSemSaldoMeta(), u"I"_s);
        return false;
    }
    habilitaValores(true);
    return true;
}

// Turns the field name carried by a refusal into a widget, opens its page and focuses it. A name
// not listed here ends on the branch combo, so a new field name needs a branch of its own.
void TfrmMetasComVendFamilia::focaCampo(const QString &campo)
{
    if (campo == u"TiposMovimento") {
        pgcPrincipal->setCurrentWidget(tbsTiposMovimento);
        chkTiposMovimento->setFocus();
        return;
    }
    // Blocking the signals changes the page without running the handlers connected to
    // currentChanged.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    pgcPrincipal->blockSignals(false);
    QWidget *w = cbbFilial;
    if (campo == u"Vendedor")
        w = cbbVendedor;
    else if (campo == u"Dimensao")
        w = cbbDimensao ? static_cast<QWidget *>(cbbDimensao) : edtCodProd;
    else if (campo == u"MesAno")
        w = edtMesAno;
    else if (campo == u"MetaRs" || campo == u"MetaQtd")
        w = campo == u"MetaRs" ? edtMetaRs : edtMetaQtd;
    else if (campo == u"DiasUteis")
        w = edtDiasUteis;
    else if (campo == u"Mercadoria")
        w = cbbMercadoria;
    w->setFocus();
}

void TfrmMetasComVendFamilia::actSalvarExecute()
{
    if (!editando())
        return;
    const GravacaoMeta g = GravaMetaVenda(db_, ContextoMetaAtual(db_), tipo_, metaDigitada());
    // A refusal keeps the form in its edit state with what was typed, and puts the focus on the
    // field at fault.
    if (g.recusa) {
        MensagemSistema(g.recusa->mensagem, u"I"_s);
        focaCampo(g.recusa->campo);
        return;
    }
    // Maker and class goals return to the list with the saved goal selected; the other kinds pass
    // 0, which skips that step.
    voltaLista(doisNiveis() ? g.codigo : 0);
    setStatus(u"Gravado"_s);
}

void TfrmMetasComVendFamilia::actCancelarExecute()
{
    TfrmTempManut::actCancelarExecute();
    // voltaLista() cancels the dataset only if it is not back in Browse state, so it can follow
    // the base cancel.
    voltaLista(0);
}

void TfrmMetasComVendFamilia::actExcluirExecute()
{
    if (!browseMode() || !adodtsMetas.Active() || adodtsMetas.IsEmpty())
        return;
    // Taken from the selected row, because codigo_ is 0 while the list is in use.
    const int codigo = adodtsMetas.FieldByName(u"COD_META"_s).Value().toInt();
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s)) {
        setStatus(u"Cancelado"_s);
        return;
    }
    // A returned value is a refusal with its message; an empty one means the goal was deleted and
    // the list can be refreshed.
    if (const auto r = ExcluiMetaVenda(db_, ContextoMetaAtual(db_), tipo_, codigo)) {
        MensagemSistema(r->mensagem, u"I"_s);
        return;
    }
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

void TfrmMetasComVendFamilia::actCopiaExecute()
{
    if (tipo_ == TipoMetaVenda::Vendedor)
        return;
    TfrmProcessaCopiaMeta copia(db_, tipo_, this);
    copia.exec();
    // The list is searched again only if the dialog reports a copy, so closing it without one
    // keeps the current search and row.
    if (copia.copiou())
        PesquisaMetas(true);
}

// Opens the lookup without waiting for it: show() returns at once and the choice arrives later
// through the signal. The lookup deletes itself on close, so it must be created with new.
void TfrmMetasComVendFamilia::pesquisaProduto()
{
    if (!editando())
        return;
    // The product lookup on the goal's branch; the chosen product comes back into the goal.
    auto *consulta = new pricing::TF_tabProd(stock::programStockModule());
    consulta->setAttribute(Qt::WA_DeleteOnClose);
    consulta->setWindowModality(Qt::ApplicationModal);
    consulta->Filial = codigoDe(cbbFilial);
    connect(consulta, &pricing::TF_tabProd::ProdutoSelecionado, this, [this](int cod) {
        // The choice comes after this method has ended, so the edit state is tested once more.
        if (!editando())
            return;
        edtCodProd->setText(QString::number(cod));
        // setText() does not emit editingFinished, so the description has to be fetched
        // explicitly.
        guardedCall([this] { validaProduto(); });
    });
    consulta->show();
}

// Looks up the typed code and shows its description. A blank code just clears the description; an
// unknown one gives a message and returns the focus to the code.
void TfrmMetasComVendFamilia::validaProduto()
{
    if (!edtCodProd || !editando())
        return;
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        edtDescProd->clear();
        return;
    }
    const std::optional<QString> descricao =
        app::DescricaoProduto(db_, db::currentCompany(), codigo.toLongLong());
    if (!descricao) {
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        edtCodProd->setFocus();
        return;
    }
    edtDescProd->setText(*descricao);
}

// The common way back to the list after a save, a cancel or a delete. It ends the edit, searches
// again and undoes the locks that new and edit put on the widgets, so anything else disabled
// during an edit must be enabled again here.
void TfrmMetasComVendFamilia::voltaLista(int codigo)
{
    // After a save the goal is already in the database through GravaMetaVenda(), so cancelling
    // discards only the dataset's own pending edit.
    if (adodtsMetas.State() != db::DatasetState::Browse)
        adodtsMetas.Cancel();
    codigo_ = 0;
    PesquisaMetas(true);
    // Has to follow the search, which reopens the dataset and loses the current row.
    if (codigo > 0)
        adodtsMetas.Locate(u"COD_META"_s, QVariant(codigo));
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    if (btnCopia)
        btnCopia->setEnabled(true);
    mostraSaldo(false);
    habilitaValores(true);
    if (doisNiveis())
        cbbMercadoria->setEnabled(true);
}

} // namespace tarvo::commissions
