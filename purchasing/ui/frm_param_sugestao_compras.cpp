/*
 * Edits the purchase suggestion parameters, one record per branch, on the maintenance template's
 * search and detail pages. The constructor builds five tabs whose controls are tied to dataset
 * fields through the binder, so values travel between screen and record without code for each
 * control. After an edit or a change of record, AplicaRegrasControles derives from the field
 * values which controls are shown or enabled. A branch with its own replenishment price list has
 * two suggestion fields forced and locked by AplicaListaReposicao. Saving goes through
 * GravaParamSugestaoCompras, which can refuse or ask a question first.
 */
#include "purchasing/ui/frm_param_sugestao_compras.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/parametros_sugestao_compras.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

// The grid's visible columns and their titles. The names must be in upper case, because AfterOpen
// compares them with the field name after toUpper.
const QList<QPair<QString, QString>> kColunasGrade{
    {u"COD_DIV"_s, u"Filial"_s},           {u"FILIAL_DESC"_s, u"Razão Social"_s},
    {u"USUARIO_CAD"_s, u"Usuário Cad."_s}, {u"DATAHORA_CAD"_s, u"Data Cad."_s},
    {u"USUARIO_ALT"_s, u"Usuário Alt."_s}, {u"DATAHORA_ALT"_s, u"Data Alt."_s}};

// Returns true when the key must be swallowed: a printable character other than a digit, typed in
// one of the given edits. "7" passes and "a" or "," is stopped. Arrow keys carry no text and
// Backspace carries a control character, so both still work.
bool soDigitos(QObject *watched, QEvent *event, const QList<QLineEdit *> &edits)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    for (QLineEdit *e : edits)
        if (watched == e) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit();
        }
    return false;
}

} // namespace

TfrmParamSugestaoCompras::TfrmParamSugestaoCompras(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), parametros_(db)
{
    setObjectName(u"frmParamSugestaoCompras"_s);
    setWindowTitle(Caption());
    // The same routine, 5 and 6 under Compras, is checked again in actSalvarExecute; change both
    // together.
    setRoutine(u"Compras"_s, 5, 6);
    parametros_.setName(u"adodtsParamSugCompras"_s);
    parametros_.setSql(u"SELECT * FROM CC_PARAM_SUGESTAO_COMPRAS WHERE COD_EMP = ? "
                       "ORDER BY COD_DIV"_s);
    parametros_.setUpdateTable(u"CC_PARAM_SUGESTAO_COMPRAS"_s);
    // This column does not exist in the table; OnCalcFields supplies its text for the grid.
    parametros_.addCalculatedText("FILIAL_DESC", 60);
    // Reads the name from the map filled by preencheListas, which avoids a query for each row. A
    // branch missing from the map gets an empty name, so the map must be loaded before the dataset
    // opens.
    parametros_.OnCalcFields = [this](db::Dataset &d) {
        d.FieldByName(u"FILIAL_DESC"_s)
            .SetValue(nomesFiliais_.value(d.FieldByName(u"COD_DIV"_s).AsInteger()));
    };
    // Pesquisar closes and reopens the dataset, so the column setup hangs on opening and is
    // applied again each time. Fields start hidden, which keeps a column newly added to the table
    // out of the grid until it is listed in kColunasGrade.
    parametros_.AfterOpen = [](db::Dataset &rows) {
        for (int n = 0; n < rows.FieldCount(); ++n) {
            db::Field &field = rows.Fields(n);
            field.SetVisible(false);
            for (const auto &[nome, titulo] : kColunasGrade)
                if (nome == field.FieldName().toUpper()) {
                    field.SetDisplayLabel(titulo);
                    field.SetVisible(true);
                }
        }
    };
    setDataset(&parametros_);
    rdbOpc1->setText(u"Filial"_s);
    rdbOpc1->setChecked(true);
    rdbOpc2->setVisible(false);
    rdbOpc3->setVisible(false);
    // Sends the search box's keys through eventFilter, since the search is by branch number.
    edtTxtPesquisa->installEventFilter(this);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });

    // Must exist before the tabs are built, because radios, combo, numero and periodo all bind
    // their controls to it.
    binder_ = new ui::DatasetEditorBinder(parametros_, this);
    auto *pagina = new QVBoxLayout(tbsDetalhe);
    auto *linhaFilial = new QHBoxLayout;
    linhaFilial->addWidget(new QLabel(u"Filial"_s, tbsDetalhe));
    dblckFilial = new QComboBox(tbsDetalhe);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumContentsLength(30);
    linhaFilial->addWidget(dblckFilial);
    linhaFilial->addStretch(1);
    pagina->addLayout(linhaFilial);
    binder_->bindCombo(dblckFilial, u"COD_DIV"_s);
    pgcParam = new QTabWidget(tbsDetalhe);
    pgcParam->setObjectName(u"pgcParam"_s);
    pagina->addWidget(pgcParam, 1);

    // Each call to aba points l at the new page's layout, so the groups that follow land on that
    // page. The order of the calls fixes the tab indexes, and index 4, Sugestão, is tested by
    // number further down.
    QVBoxLayout *l = nullptr;
    aba(u"Produto"_s, l);
    radios(l, u"Situação dos produtos"_s, "SITUACAO_PRODUTOS",
           {{u"Ativos"_s, 0}, {u"Inativos"_s, 1}, {u"Ambos"_s, 2}});
    radios(l, u"Ordenação dos produtos"_s, "ORDENACAO_PRODUTOS",
           {{u"Descrição"_s, 0}, {u"Código"_s, 1}});
    radios(l, u"Quantidade destacada em"_s, "DESTAQUE_QTD",
           {{u"Unidade"_s, 0}, {u"Fator"_s, 1}, {u"P.E"_s, 2}});
    radios(l, u"Grupo dos produtos"_s, "GRUPO_ABC",
           {{u"Todos"_s, u"T"_s}, {u"A"_s, u"A"_s}, {u"B"_s, u"B"_s}, {u"C"_s, u"C"_s}});
    // Kept in a member because preencheListas hides the group for companies that do not show
    // distribution centre stock.
    grbEstoqueCD = radios(l, u"Somente produtos com estoque CD"_s, "EXIBE_PROD_SEM_ESTOQUE_CD",
                          {{u"Sim"_s, u"S"_s}, {u"Não"_s, u"N"_s}});
    l->addStretch(1);

    aba(u"Estoque"_s, l);
    QGroupBox *pp =
        radios(l, u"Quantidade em estoque dos produtos vs Quantidade Ponto de Pedido"_s,
               "QTD_EST_VS_PONTO_PED",
               {{u"Abaixo ou igual"_s, 0}, {u"Abaixo ou igual + Perc"_s, 1}, {u"Todos"_s, 2}});
    dbedtPercPontoPed = numero("dbedtPercPontoPed", "PERC_EST_VS_PONTO_PED", 2);
    // Adding the edit to the group's own layout moves it from pgcParam into the group, to the
    // right of the options. It is enabled for option 1, the one with "+ Perc".
    pp->layout()->addWidget(dbedtPercPontoPed);
    QGroupBox *em =
        radios(l, u"Quantidade em estoque dos produtos vs Quantidade Estoque Mínimo"_s,
               "QTD_EST_VS_EST_MIN",
               {{u"Abaixo ou igual"_s, 0}, {u"Abaixo ou igual + Perc"_s, 1}, {u"Todos"_s, 2}});
    dbedtPercEstMin = numero("dbedtPercEstMin", "PERC_EST_VS_EST_MIN", 2);
    em->layout()->addWidget(dbedtPercEstMin);
    QGroupBox *tc = radios(
        l, u"Tipo de Cálculo do Ponto de Pedido"_s, "TIPO_CALC_PONTO_PEDIDO",
        {{u"(Consumo * Lead Time) + Est Min"_s, 0}, {u"Consumo * (Lead Time + Margem)"_s, 1}});
    dbedtMargem = numero("dbedtMargem", "MARGEM_LEAD_TIME", 0);
    tc->layout()->addWidget(dbedtMargem);
    auto *ajuda = new QPushButton(u"?"_s, tc);
    ajuda->setObjectName(u"cxbtnAjudaTipoCalcPP"_s);
    tc->layout()->addWidget(ajuda);
    connect(ajuda, &QPushButton::clicked, this,
            [] { MensagemSistema(ExplicacaoPontoPedido(), u"I"_s); });
    l->addStretch(1);

    aba(u"Compras"_s, l);
    radios(l, u"Pedidos de Compra em Aberto"_s, "TIPO_PED_COMPRA_ABE",
           {{u"Total"_s, 0}, {u"Período"_s, 1}});
    // Passes the address of grbPeriodoCompras because this group is switched on and off with the
    // "Período" option above. The sales group has no such switch and passes nullptr.
    periodo(l, u"Período para Pedidos de Compra em Aberto"_s, "Compras", "PERIODO_COMPRAS",
            "VAR_PERIODO_COMPRAS", cbbPeriodoCompras, lblUltimosCompras, dbedtVarPeriodoCompras,
            lblUnidadeCompras, &grbPeriodoCompras);
    radios(l, u"Exibe dados da última compra"_s, "EXIBE_ULT_COMPRA",
           {{u"Sim"_s, u"S"_s}, {u"Não"_s, u"N"_s}});
    l->addStretch(1);

    aba(u"Faturamento"_s, l);
    periodo(l, u"Período para Faturamento"_s, "Vendas", "PERIODO_VENDAS", "VAR_PERIODO_VENDAS",
            cbbPeriodoVendas, lblUltimosVendas, dbedtVarPeriodoVendas, lblUnidadeVendas, nullptr);
    l->addStretch(1);

    aba(u"Sugestão"_s, l);
    auto *form = new QFormLayout;
    l->addLayout(form);
    cbbTipoSugQtd = combo("cbbTipoSugQtd", "TIPO_SUG_QTD", TiposSugestaoQuantidade());
    form->addRow(u"Sugestão para quantidade de compra"_s, cbbTipoSugQtd);
    auto *linhaVar = new QHBoxLayout;
    dbedtVarSugCompra = numero("dbedtVarSugCompra", "VAR_SUG_QTD", 2);
    lblVarSugCompra = new QLabel(u"dias de faturamento"_s, pgcParam);
    lblVarSugCompra->setObjectName(u"lblVarSugCompra"_s);
    linhaVar->addWidget(dbedtVarSugCompra);
    linhaVar->addWidget(lblVarSugCompra);
    linhaVar->addStretch(1);
    form->addRow(QString(), linhaVar);
    cbbTipoSugValor = combo("cbbTipoSugValor", "TIPO_SUG_VALOR", TiposSugestaoValor());
    form->addRow(u"Sugestão para valor unitário de compra"_s, cbbTipoSugValor);
    lblListaPreco =
        new QLabel(u"Lista de Preço para sugestão de valor unitário de compra"_s, pgcParam);
    lblListaPreco->setObjectName(u"lblListaPreco"_s);
    form->addRow(lblListaPreco);
    auto *linhaLista = new QHBoxLayout;
    dblckListaPrecoCodigo = new QComboBox(pgcParam);
    dblckListaPrecoCodigo->setObjectName(u"dblckListaPrecoCodigo"_s);
    dblckListaPrecoDescricao = new QComboBox(pgcParam);
    dblckListaPrecoDescricao->setObjectName(u"dblckListaPrecoDescricao"_s);
    dblckListaPrecoDescricao->setMinimumContentsLength(25);
    linhaLista->addWidget(dblckListaPrecoCodigo);
    linhaLista->addWidget(dblckListaPrecoDescricao, 1);
    form->addRow(linhaLista);
    // Both combos edit the same field and carry the list code as item data, so the user can choose
    // by code or by description.
    binder_->bindCombo(dblckListaPrecoCodigo, u"COD_LST_PRC_VALOR"_s);
    binder_->bindCombo(dblckListaPrecoDescricao, u"COD_LST_PRC_VALOR"_s);
    radios(l, u"Sugere quantidades mínimas ao fator de conversão"_s, "UTILIZA_FATOR",
           {{u"Sim"_s, u"S"_s}, {u"Não"_s, u"N"_s}});
    l->addStretch(1);

    // Changing the branch on the Sugestão tab can bring in another replenishment list, so that is
    // settled first and the display rules then see the final values. On the other tabs the lookup
    // waits until Sugestão is opened.
    connect(binder_, &ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &campo) {
        if (campo == u"COD_DIV"_s && pgcParam->currentIndex() == 4)
            AplicaListaReposicao();
        AplicaRegrasControles();
    });
    // Also fires when code changes the tab, for instance when a refused save jumps to the page of
    // the field.
    connect(pgcParam, &QTabWidget::currentChanged, this, [this](int indice) {
        if (indice == 4)
            ui::guarded([this] { AplicaListaReposicao(); });
    });
    // Points the template's actions at this form's versions. Novo, Alterar and Cancelar still call
    // the template's method first; Salvar replaces it.
    rebindAction(actNovo, &TfrmParamSugestaoCompras::actNovoExecute);
    rebindAction(actAlterar, &TfrmParamSugestaoCompras::actAlterarExecute);
    rebindAction(actSalvar, &TfrmParamSugestaoCompras::actSalvarExecute);
    rebindAction(actCancelar, &TfrmParamSugestaoCompras::actCancelarExecute);
}

// Members are destroyed before the template base, so the callbacks are cleared and the base is
// detached from parametros_ while the dataset still exists.
TfrmParamSugestaoCompras::~TfrmParamSugestaoCompras()
{
    parametros_.AfterOpen = nullptr;
    parametros_.OnCalcFields = nullptr;
    setDataset(nullptr);
}

QString TfrmParamSugestaoCompras::Caption()
{
    return u":: Parâmetros Sugestão de Compras ::"_s;
}

// Help text for the "?" button. By the first formula, a consumption of 300 in 30 days, a lead time
// of 5 and a minimum stock of 20 give (300 / 30) * 5 + 20 = 70.
QString TfrmParamSugestaoCompras::ExplicacaoPontoPedido()
{
    return QStringList{u"Tipos de cálculo para o Ponto de Pedido (PP)"_s,
                       QString(),
                       u"Cálculo -> (Consumo * Lead Time) + Est Min :"_s,
                       u"PP = ((Qtd. Consumo no Período / Período em Dias) * Lead Time) + Qtd. "
                       "Estoque Mínimo"_s,
                       QString(),
                       u"Cálculo -> Consumo * (Lead Time + Margem) :"_s,
                       u"SE (Qtd. Consumo no Período * (Lead Time + Margem)) > Qtd. Estoque "
                       "Mínimo ENTÃO"_s,
                       u"  PP = Qtd. Consumo no Período * (Lead Time + Margem)"_s,
                       u"SENÃO"_s,
                       u"  PP = Qtd. Estoque Mínimo"_s}
        .join(u'\n');
}

// Adds a page to pgcParam and returns its layout through the reference. The title matters beyond
// the screen: actSalvarExecute finds the page of a refused field by comparing this text.
QWidget *TfrmParamSugestaoCompras::aba(const QString &titulo, QVBoxLayout *&layout)
{
    auto *page = new QWidget(pgcParam);
    // Drops "ã" to keep the object name plain, so "Sugestão" becomes "tbsSugesto".
    page->setObjectName(u"tbs"_s + QString(titulo).remove(u'ã'));
    layout = new QVBoxLayout(page);
    pgcParam->addTab(page, titulo);
    return page;
}

// Builds a titled row of radio buttons bound to one field; the value paired with each text is what
// the binder works with, a number or a letter as the field needs. The layout must already belong
// to a page, since its parent widget becomes the group's parent.
QGroupBox *TfrmParamSugestaoCompras::radios(QVBoxLayout *layout, const QString &titulo,
                                            const char *campo,
                                            const QList<QPair<QString, QVariant>> &opcoes)
{
    auto *box = new QGroupBox(titulo, layout->parentWidget());
    box->setObjectName(u"rdg"_s + QLatin1String(campo));
    auto *linha = new QHBoxLayout(box);
    QList<QPair<QRadioButton *, QVariant>> botoes;
    for (const auto &[texto, valor] : opcoes) {
        auto *b = new QRadioButton(texto, box);
        // Field and value together make the name unique, as in rdbGRUPO_ABC_T.
        b->setObjectName(u"rdb"_s + QLatin1String(campo) + u"_"_s + valor.toString());
        linha->addWidget(b);
        botoes << qMakePair(b, valor);
    }
    binder_->bindRadios(botoes, QLatin1String(campo));
    layout->addWidget(box);
    return box;
}

// The position of each text is its stored value. Inserting or reordering texts in the source list
// would change the meaning of records already saved, and of the numbers tested in
// AplicaRegrasControles.
QComboBox *TfrmParamSugestaoCompras::combo(const char *nome, const char *campo,
                                           const QStringList &textos)
{
    auto *c = new QComboBox(pgcParam);
    c->setObjectName(QLatin1String(nome));
    for (int i = 0; i < textos.size(); ++i)
        c->addItem(textos.at(i), i);
    binder_->bindCombo(c, QLatin1String(campo));
    return c;
}

// Creates the edit under pgcParam for the time being; the layout it is later added to gives it its
// final parent.
QLineEdit *TfrmParamSugestaoCompras::numero(const char *nome, const char *campo, int decimais)
{
    auto *e = new QLineEdit(pgcParam);
    e->setObjectName(QLatin1String(nome));
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(100);
    binder_->bindNumber(e, QLatin1String(campo), decimais);
    return e;
}

// Builds one period row and hands its four controls back through the references, so that
// AplicaRegrasControles can reach them. The prefix only forms object names; grupo may be null when
// the caller has no use for the box.
void TfrmParamSugestaoCompras::periodo(QVBoxLayout *layout, const QString &titulo,
                                       const char *prefixo, const char *campo, const char *campoVar,
                                       QComboBox *&cbb, QLabel *&ultimos, QLineEdit *&var,
                                       QLabel *&unidade, QGroupBox **grupo)
{
    auto *box = new QGroupBox(titulo, layout->parentWidget());
    box->setObjectName(u"grbPeriodo"_s + QLatin1String(prefixo));
    auto *linha = new QHBoxLayout(box);
    cbb = new QComboBox(box);
    cbb->setObjectName(u"cbbPeriodo"_s + QLatin1String(prefixo));
    const QStringList textos = PeriodosSugestaoCompras();
    // As in combo, the position is the stored value: 1 is later read as days and 2 as months.
    for (int i = 0; i < textos.size(); ++i)
        cbb->addItem(textos.at(i), i);
    binder_->bindCombo(cbb, QLatin1String(campo));
    ultimos = new QLabel(u"Últimos"_s, box);
    var = new QLineEdit(box);
    var->setObjectName(u"dbedtVarPeriodo"_s + QLatin1String(prefixo));
    var->setMaxLength(5);
    var->setMaximumWidth(60);
    // Bound as text, not as a number, so the digits-only rule comes from the event filter.
    var->installEventFilter(this);
    binder_->bindText(var, QLatin1String(campoVar));
    unidade = new QLabel(u"meses"_s, box);
    for (QWidget *w : std::initializer_list<QWidget *>{cbb, ultimos, var, unidade})
        linha->addWidget(w);
    linha->addStretch(1);
    layout->addWidget(box);
    if (grupo)
        *grupo = box;
}

// Returning true ends the key press here; whatever is not stopped goes on to the template's own
// filter.
bool TfrmParamSugestaoCompras::eventFilter(QObject *watched, QEvent *event)
{
    if (soDigitos(watched, event, {edtTxtPesquisa, dbedtVarPeriodoCompras, dbedtVarPeriodoVendas}))
        return true;
    return ui::TfrmTempManut::eventFilter(watched, event);
}

// Asks the binder first, since it knows the controls of this form, and falls back to the template
// for other fields.
QWidget *TfrmParamSugestaoCompras::controlForField(const QString &fieldName) const
{
    if (QWidget *w = binder_->editor(fieldName))
        return w;
    return ui::TfrmTempManut::controlForField(fieldName);
}

// Reloads everything that depends on the company: branch names and combo, price lists, and whether
// the distribution centre option is offered.
void TfrmParamSugestaoCompras::preencheListas()
{
    const int empresa = db::currentCompany();
    nomesFiliais_.clear();
    // Clearing and refilling would otherwise emit index changes, which bound controls could take
    // for edits by the user.
    dblckFilial->blockSignals(true);
    dblckFilial->clear();
    // The company's branches only.
    QSqlQuery f = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? "
                           "ORDER BY COD_DIV"_s,
                           {empresa});
    while (f.next()) {
        const int codigo = f.value(0).toInt();
        nomesFiliais_.insert(codigo, f.value(1).toString().trimmed());
        // The item data holds the plain number, which is what COD_DIV needs; the text is for
        // display, so branch 1 reads "001-" and its name.
        dblckFilial->addItem(
            u"00"_s + QString::number(codigo) + u"-"_s + f.value(1).toString().trimmed(), codigo);
    }
    dblckFilial->blockSignals(false);
    for (QComboBox *c : {dblckListaPrecoCodigo, dblckListaPrecoDescricao}) {
        c->blockSignals(true);
        c->clear();
    }
    QSqlQuery l = db_.exec(u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ? "
                           "ORDER BY COD_LSTPRC"_s,
                           {empresa});
    while (l.next()) {
        // Trimmed because the code is the item data matched against COD_LST_PRC_VALOR; trailing
        // blanks would make equal codes differ. AplicaListaReposicao trims its code too.
        const QString codigo = l.value(0).toString().trimmed();
        // Both combos are filled in the same pass, so a given index means the same price list in
        // each.
        dblckListaPrecoCodigo->addItem(codigo, codigo);
        dblckListaPrecoDescricao->addItem(l.value(1).toString().trimmed(), codigo);
    }
    for (QComboBox *c : {dblckListaPrecoCodigo, dblckListaPrecoDescricao})
        c->blockSignals(false);
    // Anything other than "S" in the company's setting hides the group; the field itself keeps its
    // value.
    const bool cd =
        db_.scalar(u"SELECT EXIBE_ESTOQUE_CD FROM CC_PARAMETROS WHERE COD_EMP = ?"_s, {empresa})
            .toString()
            .trimmed() == u"S"_s;
    grbEstoqueCD->setVisible(cd);
}

void TfrmParamSugestaoCompras::FormShow()
{
    // Comes before the opening: the calculated branch name and the combos need these lists when
    // the first record is shown.
    preencheListas();
    // Supplies the company for the "?" in the SQL set by the constructor, and so has to precede
    // the template's FormShow.
    parametros_.setParams({db::currentCompany()});
    ckbSYSAbreDataSetFormShow->setChecked(true);
    ui::TfrmTempManut::FormShow();
    recarrega();
}

// Rebuilds the SQL from the search controls and reopens the dataset. The filter applies when "all
// records" is off and there is text; otherwise the company's records all come back.
void TfrmParamSugestaoCompras::Pesquisar()
{
    QString sql = u"SELECT * FROM CC_PARAM_SUGESTAO_COMPRAS WHERE COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!ckbTodosRegistros->isChecked() && !texto.isEmpty()) {
        if (ckbPorSemelhanca->isChecked()) {
            // COD_DIV is a number, so it is cast to text for the LIKE. The parameters must be
            // added in the order of their question marks, the company first.
            sql += u" AND CAST(COD_DIV AS VARCHAR(10))"_s + db::likeOperator();
            params << db::likeContains(texto);
        } else {
            sql += u" AND COD_DIV = ?"_s;
            params << texto.toInt();
        }
    }
    try {
        parametros_.Close();
        parametros_.setSql(sql + u" ORDER BY COD_DIV"_s);
        parametros_.setParams(params);
        parametros_.Open();
        parametros_.First();
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar parâmetros!\nMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
    }
    // Runs after a failed search as well, so that the detail controls match the state the dataset
    // was left in.
    recarrega();
}

bool TfrmParamSugestaoCompras::editando() const
{
    return parametros_.State() == db::DatasetState::Insert ||
           parametros_.State() == db::DatasetState::Edit;
}

// Brings the screen in line with the current record and state. The rules run last, so their
// setEnabled calls have the final word on the controls they touch.
void TfrmParamSugestaoCompras::recarrega()
{
    binder_->load();
    binder_->updateEditable();
    AplicaRegrasControles();
}

// Derives visibility and enabling from the field values alone, so it can be called at any moment
// and as often as needed. It writes nothing to the record: a hidden field keeps its value.
void TfrmParamSugestaoCompras::AplicaRegrasControles()
{
    const auto valor = [this](const char *campo) {
        // With the dataset closed every field counts as 0, which gives the plain layout without
        // the optional controls.
        return parametros_.Active() ? parametros_.FieldByName(QLatin1String(campo)).AsInteger() : 0;
    };
    const bool edita = editando();
    dbedtPercPontoPed->setEnabled(edita && valor("QTD_EST_VS_PONTO_PED") == 1);
    dbedtPercEstMin->setEnabled(edita && valor("QTD_EST_VS_EST_MIN") == 1);
    grbPeriodoCompras->setEnabled(valor("TIPO_PED_COMPRA_ABE") == 1);
    // Type 1 shows the number with "dias", type 2 with "meses"; other types need no number and
    // hide all three controls.
    const auto periodo = [](int tipo, QLabel *ultimos, QLineEdit *var, QLabel *unidade) {
        const bool mostra = tipo == 1 || tipo == 2;
        ultimos->setVisible(mostra);
        var->setVisible(mostra);
        unidade->setVisible(mostra);
        unidade->setText(tipo == 1 ? u"dias"_s : u"meses"_s);
    };
    periodo(valor("PERIODO_COMPRAS"), lblUltimosCompras, dbedtVarPeriodoCompras, lblUnidadeCompras);
    periodo(valor("PERIODO_VENDAS"), lblUltimosVendas, dbedtVarPeriodoVendas, lblUnidadeVendas);
    dbedtMargem->setVisible(valor("TIPO_CALC_PONTO_PEDIDO") == 1);
    const int qtd = valor("TIPO_SUG_QTD");
    // Types 1, 3 and 6 take a number. Type 7 shows just the label, and type 3 turns the label into
    // "%".
    dbedtVarSugCompra->setVisible(qtd == 1 || qtd == 3 || qtd == 6);
    lblVarSugCompra->setVisible(qtd == 1 || qtd == 3 || qtd == 6 || qtd == 7);
    lblVarSugCompra->setText(qtd == 3   ? u"%"_s
                             : qtd == 7 ? u"* dias de faturamento obtido no produto"_s
                                        : u"dias de faturamento"_s);
    // Value 3 is the choice that takes prices from a list, the same value AplicaListaReposicao
    // forces.
    const bool lista = valor("TIPO_SUG_VALOR") == 3;
    lblListaPreco->setVisible(lista);
    dblckListaPrecoCodigo->setVisible(lista);
    dblckListaPrecoDescricao->setVisible(lista);
}

// Looks up the replenishment price list of the record's branch. If there is one, an open edit is
// set to that list, and the two fields stay locked; if there is none, they are unlocked.
void TfrmParamSugestaoCompras::AplicaListaReposicao()
{
    // An insert into an empty table still has a record to work on, hence the test of editando
    // beside IsEmpty.
    if (!parametros_.Active() || (parametros_.IsEmpty() && !editando()))
        return;
    QString lista;
    try {
        lista =
            db_.scalar(u"SELECT COD_LSTPRC_REPOSICAO FROM TDIVISAO WHERE COD_EMP = ? AND "
                       "COD_DIV = ?"_s,
                       {db::currentCompany(), parametros_.FieldByName(u"COD_DIV"_s).AsInteger()})
                .toString()
                .trimmed();
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar código da lista de preço de reposição da filial!\n"
                        "Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        // Leaves before the locks are touched, so after a failed query they stay as they were.
        return;
    }
    const bool trava = !lista.isEmpty();
    // While browsing, the fields are locked but the record is not written to.
    if (trava && editando()) {
        parametros_.FieldByName(u"TIPO_SUG_VALOR"_s).SetValue(3);
        parametros_.FieldByName(u"COD_LST_PRC_VALOR"_s).SetValue(lista);
        // The values were set on the dataset directly, so the controls must be loaded again and
        // the list combos made visible for the new value 3.
        binder_->load();
        AplicaRegrasControles();
    }
    // Also reached with trava false, which frees the fields when the user moves from a branch with
    // a list to one without.
    for (const char *campo : {"TIPO_SUG_VALOR", "COD_LST_PRC_VALOR"})
        binder_->setLocked(QLatin1String(campo), trava);
    binder_->updateEditable();
}

void TfrmParamSugestaoCompras::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The template may not have started the insert; writing the defaults then would touch a record
    // that is not being edited.
    if (parametros_.State() != db::DatasetState::Insert)
        return;
    pgcParam->setCurrentIndex(0);
    // Starting values for a new record, written to the fields and not to the controls, which
    // recarrega fills afterwards. They must be values the groups and combos offer. Without
    // branches COD_DIV starts null.
    const QList<QPair<const char *, QVariant>> padrao{
        {"COD_DIV", dblckFilial->count() > 0 ? dblckFilial->itemData(0) : QVariant()},
        {"SITUACAO_PRODUTOS", 0},
        {"ORDENACAO_PRODUTOS", 0},
        {"DESTAQUE_QTD", 0},
        {"GRUPO_ABC", u"T"_s},
        {"EXIBE_PROD_SEM_ESTOQUE_CD", u"S"_s},
        {"QTD_EST_VS_PONTO_PED", 0},
        {"QTD_EST_VS_EST_MIN", 2},
        {"TIPO_CALC_PONTO_PEDIDO", 0},
        {"TIPO_PED_COMPRA_ABE", 0},
        {"PERIODO_COMPRAS", 0},
        {"EXIBE_ULT_COMPRA", u"S"_s},
        {"PERIODO_VENDAS", 0},
        {"TIPO_SUG_QTD", 0},
        {"TIPO_SUG_VALOR", 0},
        {"UTILIZA_FATOR", u"N"_s}};
    for (const auto &[campo, valor] : padrao)
        parametros_.FieldByName(QLatin1String(campo)).SetValue(valor);
    recarrega();
}

void TfrmParamSugestaoCompras::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    pgcParam->setCurrentIndex(0);
    recarrega();
}

// Saves in the template's place. A refusal or a declined question leaves the form where it is,
// with the tab and focus on the field concerned; success returns it to the search page.
void TfrmParamSugestaoCompras::actSalvarExecute()
{
    if (!editando())
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    // The right depends on the state: including for an insert, changing for an edit. The result is
    // not read, so a denial can stop the save only by an exception.
    app::exigeDireito(db_, empresa, user.userCode, u"Compras"_s, 5, 6,
                      parametros_.State() == db::DatasetState::Insert ? app::Direito::Incluir
                                                                      : app::Direito::Alterar);
    // Carries the user's "yes" into the next attempt. The first call passes false; if it comes
    // back with a question and the user agrees, the loop calls again with true.
    bool margem = false;
    for (;;) {
        const RecusaParamSugestao r =
            GravaParamSugestaoCompras(db_, parametros_, empresa, user.name, margem);
        // A result that tests false means the record was saved.
        if (!r)
            break;
        // Opens the page before any message appears, so the user sees the field in question, and
        // setFocus below has a visible control to act on.
        for (int i = 0; i < pgcParam->count(); ++i)
            if (pgcParam->tabText(i) == r.aba)
                pgcParam->setCurrentIndex(i);
        if (r.pergunta) {
            if (ConfirmacaoSistema(r.mensagem, u"N"_s)) {
                margem = true;
                continue;
            }
        } else {
            MensagemSistema(r.mensagem, r.tipo);
        }
        if (QWidget *w = binder_->editor(r.campo))
            w->setFocus();
        return;
    }
    // Noted before Refresh, which may move the cursor; Locate then returns to the record just
    // saved.
    const QVariant filial = parametros_.FieldByName(u"COD_DIV"_s).Value();
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(u"Gravado"_s);
    parametros_.Refresh();
    parametros_.Locate(u"COD_DIV"_s, filial);
    recarrega();
}

void TfrmParamSugestaoCompras::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    // Cancelling restores the previous record or drops the new one, so the controls and their
    // rules are worked out again from the dataset.
    recarrega();
}

} // namespace tarvo::purchasing
