/*
 * Drives one maintenance window that serves four levels of the merchandise hierarchy (department,
 * section, category/location, sub-category), with the level fixed at construction deciding which
 * parents, captions, tables and menu items apply. A search builds a list command, which is
 * remembered so that the list can be read again after a save, a delete or a later show. The grid's
 * current row is copied by hand into the detail editors, and on saving the editors are gathered
 * into a record that the hierarchy rules check and write; the dataset itself only tracks whether a
 * row is being inserted, edited or browsed. Parent lookups are three combo boxes moved in step,
 * and must be filled before a row is shown, since showing only selects among the items present.
 * Choosing a branch or parent while editing narrows the lists below it. The section window at the
 * end only fixes the level and registers itself as a single instance.
 */
#include "stock/ui/frm_secao.h"

#include "framework/app/current_module.h"
#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"
#include "framework/ui/window_opener.h"
#include "stock/merchandise_hierarchy_report.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

// Decodes the literal as UTF-8, so that accented captions such as "Seção" come out as single
// characters; plain ASCII texts use QStringLiteral directly.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Asked for at each use and not kept here, so a query or record takes the company that is current
// when it is built.
int company()
{
    return db::currentCompany();
}

// --- Lookups.

QComboBox *lookup(QWidget *parent, const QString &name)
{
    // The parent owns the box. Since it is not editable, its text is that of an existing item, or
    // empty while the index is -1.
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    return box;
}

} // namespace

// Refills the three boxes from one pass over the dataset and keeps the earlier choice if its row
// is still there. Each row is added to description, abbreviation and code together, so one index
// means the same row in all three; the other methods depend on that.
void LookupHierarquia::preenche(db::Dataset &lista, const QString &colunaId,
                                const QString &colunaCodigo)
{
    // Must be read before the boxes are cleared, because the id lives in the item data.
    const int atual = id();
    for (QComboBox *box : combos()) {
        // Clearing and filling would emit index changes while the three boxes still disagree, so
        // signals stay off until the choice has been restored.
        box->blockSignals(true);
        box->clear();
    }
    // A closed dataset is not an error: the boxes simply end up empty and id() gives 0.
    if (lista.Active()) {
        for (lista.First(); !lista.Eof(); lista.Next()) {
            const int rowId = lista.FieldByName(colunaId).AsString().toInt();
            desc->addItem(lista.FieldByName(QStringLiteral("DESCRICAO")).AsString(), rowId);
            abrev->addItem(lista.FieldByName(QStringLiteral("ABREV")).AsString(), rowId);
            cod->addItem(lista.FieldByName(colunaCodigo).AsString(), rowId);
        }
    }
    // Qt selects the first item added to an empty box; without this reset a parent nobody chose
    // would be showing at this point.
    for (QComboBox *box : combos())
        box->setCurrentIndex(-1);
    // If the old row is missing from the new list the choice is dropped. With department 12 chosen
    // and a new list holding only 3 and 7, findData gives -1 and id() becomes 0.
    escolhe(atual);
    for (QComboBox *box : combos())
        box->blockSignals(false);
}

// Removes the items as well as the choice, so nothing can be picked until preenche runs again.
void LookupHierarquia::limpa()
{
    for (QComboBox *box : combos())
        box->clear();
}

// Returns 0 for no choice, so 0 must not be a real row id. Only the description box is asked, as
// the other two follow its index.
int LookupHierarquia::id() const
{
    return desc->currentIndex() < 0 ? 0 : desc->currentData().toInt();
}

// Selects by row id in all three boxes; 0 or an id not in the list clears the choice. The index is
// found in the description box and reused, which works because the lists share one order.
void LookupHierarquia::escolhe(int rowId)
{
    const int index = rowId == 0 ? -1 : desc->findData(rowId);
    for (QComboBox *box : combos())
        box->setCurrentIndex(index);
}

QString LookupHierarquia::descricao() const
{
    return desc->currentText();
}

void LookupHierarquia::setEnabled(bool enabled)
{
    for (QComboBox *box : combos())
        box->setEnabled(enabled);
}

// --- The window.

TfrmHierarquia::TfrmHierarquia(NivelHierarquia nivel, db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), nivel_(nivel), dm_(db),
      lista_(nivel == NivelHierarquia::Departamento ? dm_.adodtsDeptos
             : nivel == NivelHierarquia::Secao      ? dm_.adodtsSecao
             : nivel == NivelHierarquia::Local      ? dm_.adodtsLocal
                                                    : dm_.adodtsSubCategoria)
{
    // The template works on this same dataset, so its Insert, Edit or browse state is what the
    // handlers below test.
    setDataset(&lista_);
    edtUniqueTable->setText(tabelaNivel(nivel));
    // The list is opened by the window's own show, on the company's rows.
    ckbSYSAbreDataSetFormShow->setChecked(false);
    // The order matters: the search and detail controls have to exist before setEditando, at the
    // end of the constructor, enables or disables them.
    buildSearch();
    buildDetail();
    rebindActions();
    lblUnidade = new QLabel(rotinaNivel(nivel), this);
    lblUnidade->setObjectName(QStringLiteral("lblUnidade"));
    stbPrincipal->addPermanentWidget(lblUnidade);
    ui::hideInternalNamePanel(lblUnidade);
    // Opening the detail page loads the current row only while browsing. During an insert or edit
    // this would overwrite what the user has typed.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && browseMode())
            mostraLinha();
    });
    // The list is closed and reopened for each search, so the labels and visibility of its columns
    // are set again after every opening.
    lista_.AfterOpen = [this](db::Dataset &rows) { rotulaGrade(rows); };
    setEditando(false, false);
}

TfrmHierarquia::~TfrmHierarquia()
{
    // The base class is destroyed after this class's members, the data module among them, so it
    // must let go of the dataset while that still exists.
    setDataset(nullptr);
}

// The template supplies three search options and further ones are added for levels with more
// captions. A button's position in opcoes_ is the option number given to the list command, so the
// order of captions and buttons must stay the same. The level must supply at least three captions.
void TfrmHierarquia::buildSearch()
{
    const QStringList legendas = opcoesPesquisa(nivel_);
    // The cast is unchecked and relies on the template laying out this panel with a QHBoxLayout.
    auto *layout = static_cast<QHBoxLayout *>(pnlPesquisa->layout());
    opcoes_ = {rdbOpc1, rdbOpc2, rdbOpc3};
    // With five captions, for example, i runs over 3 and 4 and creates rdbOpc4 and rdbOpc5,
    // inserted at layout positions 3 and 4.
    for (qsizetype i = 3; i < legendas.size(); ++i) {
        auto *button = new QRadioButton(pnlPesquisa);
        button->setObjectName(QStringLiteral("rdbOpc%1").arg(i + 1));
        layout->insertWidget(int(i), button);
        opcoes_ << button;
    }
    for (qsizetype i = 0; i < opcoes_.size(); ++i) {
        opcoes_.at(i)->setText(legendas.at(i));
        connect(opcoes_.at(i), &QRadioButton::clicked, this, [this] { rdbOpc1Click(); });
    }
    // The same option that opcaoPesquisa falls back to, index 1.
    rdbOpc2->setChecked(true); // "Descrição"
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });
    // Lets eventFilter drop keys that the chosen search option does not accept.
    edtTxtPesquisa->installEventFilter(this);
}

// Builds the detail page for the level. Parent groups and their lookups are created only where the
// level has such a parent, and the print action only above sub-categories, so the other methods
// test these pointers before using them.
void TfrmHierarquia::buildDetail()
{
    // Taller than a 720-line screen: the record scrolls, the window's buttons stay in sight.
    auto *layout = new QVBoxLayout(ui::scrollingPage(tbsDetalhe));
    // Groups are appended to the page as they are made, so the order of the calls is the order on
    // screen.
    const auto box = [this, layout](const QString &title, const char *name) {
        auto *group = new QGroupBox(title, tbsDetalhe);
        group->setObjectName(QLatin1String(name));
        layout->addWidget(group);
        return group;
    };
    // Creates the three boxes of one parent and ties them together; codigoPrimeiro only changes
    // the order of the rows.
    const auto lookups = [this](QGroupBox *group, LookupHierarquia &trio, const char *prefix,
                                bool codigoPrimeiro) {
        auto *form = new QFormLayout(group);
        const QString p = QLatin1String(prefix);
        trio.desc = lookup(group, p + QStringLiteral("Desc"));
        trio.abrev = lookup(group, p + QStringLiteral("Abrev"));
        trio.cod = lookup(group, p + QStringLiteral("Cod"));
        if (codigoPrimeiro) {
            form->addRow(S("Código"), trio.cod);
            form->addRow(S("Abreviação"), trio.abrev);
            form->addRow(S("Descrição"), trio.desc);
        } else {
            form->addRow(S("Descrição"), trio.desc);
            form->addRow(S("Abreviação"), trio.abrev);
            form->addRow(S("Código"), trio.cod);
        }
        // The inner handler refers to the window's own lookup, not to a local copy, so it stays
        // valid after this lambda returns. The activated signal comes only from the user's choice,
        // so setting the index of the other boxes does not call the handler again.
        for (QComboBox *combo : trio.combos())
            connect(combo, &QComboBox::activated, this, [&trio](int index) {
                for (QComboBox *other : trio.combos())
                    other->setCurrentIndex(index);
            });
    };

    const bool ehDepto = nivel_ == NivelHierarquia::Departamento;
    const bool ehSecao = nivel_ == NivelHierarquia::Secao;
    const bool ehLocal = nivel_ == NivelHierarquia::Local;
    if (!ehDepto) {
        grbDepto = box(S("Departamento"), "grbDepto");
        lookups(grbDepto, depto, "dblckDepto", false);
        // Connected after the handler that keeps the boxes in step, and Qt calls slots in
        // connection order. When the user picks by abbreviation, the description box has therefore
        // already moved and depto.id() gives the new department.
        for (QComboBox *combo : depto.combos())
            connect(combo, &QComboBox::activated, this,
                    [this] { ui::guarded([this] { dblckDeptoAbrevExit(); }); });
    }
    if (!ehSecao && !ehDepto) {
        grbSecao = box(S("Seção"), "grbSecao");
        lookups(grbSecao, secao, "dblckSecao", false);
        for (QComboBox *combo : secao.combos())
            connect(combo, &QComboBox::activated, this,
                    [this] { ui::guarded([this] { dblckSecaoCodExit(); }); });
    }
    // The last parent in the chain: no list depends on it, so its boxes get no cascade handler.
    if (nivel_ == NivelHierarquia::SubCategoria) {
        grbLocal = box(S("Categoria/Local"), "grbLocal");
        lookups(grbLocal, local, "dblckLocal", true);
    }

    const QString titulo = ehDepto   ? S("Departamento")
                           : ehSecao ? S("Seção")
                           : ehLocal ? S("Categoria/Local")
                                     : S("Sub-Categoria");
    grbRegistro = box(titulo, "grbRegistro");
    if (nivel_ == NivelHierarquia::SubCategoria) // above the parents, as the user fills it
        layout->insertWidget(0, grbRegistro);
    auto *form = new QFormLayout(grbRegistro);
    edtDescricao = new QLineEdit(grbRegistro);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(50);
    dblckFilial = lookup(grbRegistro, QStringLiteral("dblckFilial"));
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckFilialExit(); }); });
    edtID = new QLineEdit(grbRegistro);
    edtID->setObjectName(QStringLiteral("edtID"));
    edtCodigo = new QLineEdit(grbRegistro);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    // Accepts up to nine digits, so the largest code, 999999999, still fits a 32-bit integer.
    // Leading zeros and an empty field pass too.
    edtCodigo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtCodigo));
    edtAbrev = new QLineEdit(grbRegistro);
    edtAbrev->setObjectName(QStringLiteral("edtAbrev"));
    edtAbrev->setMaxLength(6);
    // Turns typed text into capitals. Calling setText moves the cursor to the end, so its place is
    // saved and restored, otherwise typing in the middle of the text would jump. Text set by code
    // does not emit textEdited, so there is no recursion, and values loaded from a row are shown
    // as stored.
    connect(edtAbrev, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int cursor = edtAbrev->cursorPosition();
        edtAbrev->setText(text.toUpper());
        edtAbrev->setCursorPosition(cursor);
    });
    const QString codigo = ehDepto   ? S("Código do Departamento")
                           : ehSecao ? S("Código da Seção")
                           : ehLocal ? S("Código da Categoria/Local")
                                     : S("Código da Sub-Categoria");
    if (ehDepto) {
        form->addRow(codigo, edtCodigo);
        form->addRow(QStringLiteral("ID"), edtID);
        form->addRow(QStringLiteral("Filial"), dblckFilial);
        form->addRow(S("Descrição"), edtDescricao);
        form->addRow(S("Abreviação"), edtAbrev);
    } else if (ehSecao) {
        form->addRow(QStringLiteral("ID"), edtID);
        form->addRow(codigo, edtCodigo);
        form->addRow(QStringLiteral("Filial"), dblckFilial);
        form->addRow(S("Descrição"), edtDescricao);
        form->addRow(S("Abreviação"), edtAbrev);
    } else {
        form->addRow(S("Descrição"), edtDescricao);
        form->addRow(QStringLiteral("Filial"), dblckFilial);
        form->addRow(QStringLiteral("ID"), edtID);
        form->addRow(codigo, edtCodigo);
        form->addRow(S("Abreviação"), edtAbrev);
    }

    grbB2B = box(S(" Integração com B2B "), "grbB2B");
    auto *b2b = new QVBoxLayout(grbB2B);
    chkUsarB2B = new QCheckBox(S("Usar no B2B"), grbB2B);
    chkUsarB2B->setObjectName(QStringLiteral("chkUsarB2B"));
    b2b->addWidget(chkUsarB2B);
    b2b->addWidget(new QLabel(S("Resumo para o B2B"), grbB2B));
    mmResumoB2B = new QPlainTextEdit(grbB2B);
    mmResumoB2B->setObjectName(QStringLiteral("mmResumoB2B"));
    b2b->addWidget(mmResumoB2B);
    layout->addStretch(1);

    // The sub-category window gets no print action, which is why setEditando checks the pointer.
    if (nivel_ != NivelHierarquia::SubCategoria) {
        actImprimir = new QAction(QStringLiteral("Imprimir"), this);
        actImprimir->setObjectName(QStringLiteral("actImprimir"));
        tlbPrincipal->addAction(actImprimir);
        connect(actImprimir, &QAction::triggered, this,
                [this] { ui::guarded([this] { actImprimirExecute(); }); });
    }
}

void TfrmHierarquia::rebindActions()
{
    // The template's own handlers are replaced by this window's.
    rebindAction(actNovo, &TfrmHierarquia::actNovoExecute);
    rebindAction(actAlterar, &TfrmHierarquia::actAlterarExecute);
    rebindAction(actSalvar, &TfrmHierarquia::actSalvarExecute);
    rebindAction(actCancelar, &TfrmHierarquia::actCancelarExecute);
    rebindAction(actExcluir, &TfrmHierarquia::actExcluirExecute);
}

// Shows only the columns named for the level and hides the rest. Hidden columns remain readable:
// the section grid does not show ID_DEPTO, yet mostraLinha uses it to select the department.
void TfrmHierarquia::rotulaGrade(db::Dataset &rows) const
{
    QList<QPair<QString, QString>> rotulos;
    switch (nivel_) {
    case NivelHierarquia::Departamento:
        rotulos = {{QStringLiteral("ID_DEPTO"), QStringLiteral("ID Depto")},
                   {QStringLiteral("COD_DIV"), QStringLiteral("Filial")},
                   {QStringLiteral("COD_DEPTO"), S("Cód. Depto.")}};
        break;
    case NivelHierarquia::Secao:
        rotulos = {{QStringLiteral("ID_SECAO"), QStringLiteral("ID Secao")},
                   {QStringLiteral("COD_DIV"), QStringLiteral("Filial")},
                   {QStringLiteral("COD_DEPTO"), S("Cód. Depto.")},
                   {QStringLiteral("COD_SECAO"), S("Cód. Seção")}};
        break;
    case NivelHierarquia::Local:
        rotulos = {{QStringLiteral("ID_LOCAL"), QStringLiteral("ID Cat./Local")},
                   {QStringLiteral("COD_DIV"), QStringLiteral("Filial")},
                   {QStringLiteral("COD_DEPTO"), S("Cód. Depto.")},
                   {QStringLiteral("COD_SECAO"), S("Cód. Seção")},
                   {QStringLiteral("COD_LOCAL"), S("Cód. Cat./Local")}};
        break;
    case NivelHierarquia::SubCategoria:
        rotulos = {{QStringLiteral("ID_SUBCATEGORIA"), QStringLiteral("ID Sub-Cat.")},
                   {QStringLiteral("COD_DIV"), QStringLiteral("Filial")},
                   {QStringLiteral("COD_DEPTO"), S("Cód. Depto.")},
                   {QStringLiteral("COD_SECAO"), S("Cód. Seção")},
                   {QStringLiteral("COD_LOCAL"), S("Cód. Local")},
                   {QStringLiteral("COD_SUBCATEGORIA"), S("Cód. Sub-Cat.")}};
        break;
    }
    rotulos << QPair<QString, QString>{QStringLiteral("DESCRICAO"), S("Descrição")}
            << QPair<QString, QString>{QStringLiteral("ABREV"), S("Abreviação")};
    // Each field starts hidden and is shown again on a match, with names compared regardless of
    // case.
    for (int i = 0; i < rows.FieldCount(); ++i) {
        db::Field &field = rows.Fields(i);
        field.SetVisible(false);
        for (const auto &[nome, rotulo] : rotulos)
            if (field.FieldName().compare(nome, Qt::CaseInsensitive) == 0) {
                field.SetVisible(true);
                field.SetDisplayLabel(rotulo);
            }
    }
}

// Gives the position of the checked option, which is also its number in the list command.
int TfrmHierarquia::opcaoPesquisa() const
{
    for (qsizetype i = 0; i < opcoes_.size(); ++i)
        if (opcoes_.at(i)->isChecked())
            return int(i);
    return 1;
}

bool TfrmHierarquia::edtTxtPesquisaKeyPress(QChar key) const
{
    return aceitaTeclaPesquisa(nivel_, opcaoPesquisa(), key);
}

// Returning true swallows the key before the edit box sees it. Only a single printable character
// is judged, so arrows, Backspace and control combinations go through untouched.
bool TfrmHierarquia::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTxtPesquisa && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text.size() == 1 && text.at(0).isPrint() && !edtTxtPesquisaKeyPress(text.at(0)))
            return true;
    }
    return TfrmTempManut::eventFilter(watched, event);
}

void TfrmHierarquia::rdbOpc1Click()
{
    edtTxtPesquisa->setFocus();
}

void TfrmHierarquia::Pesquisar()
{
    edtTxtPesquisaKeyUp();
}

// Runs the search from the text, the option and the similarity box, and remembers the command so
// that reabreLista can repeat it after a save or delete.
void TfrmHierarquia::edtTxtPesquisaKeyUp()
{
    ultimoComando_ = ComandoLista(conexao(), nivel_, company(), opcaoPesquisa(),
                                  edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(), false);
    temComando_ = true;
    reabreLista(0);
}

// Ticking the box lists all rows at once and disables the search options; unticking only enables
// them again here, and the list keeps its rows until another search. The sub-category window
// leaves the whole matter to the template.
void TfrmHierarquia::ckbTodosRegistrosClick()
{
    TfrmTempManut::ckbTodosRegistrosClick();
    const bool todos = ckbTodosRegistros->isChecked();
    if (nivel_ == NivelHierarquia::SubCategoria)
        return;
    for (QRadioButton *button : opcoes_)
        button->setEnabled(!todos);
    if (todos) {
        ultimoComando_ = ComandoLista(conexao(), nivel_, company(), 0, QString(), false, true);
        temComando_ = true;
        reabreLista(0);
    }
}

// Runs the remembered command again, or the command for all rows if there was no search yet. A
// non-zero id places the cursor on that row; 0 keeps the former position.
void TfrmHierarquia::reabreLista(int idPosicionar)
{
    if (!temComando_) {
        ultimoComando_ = ComandoLista(conexao(), nivel_, company(), 0, QString(), false, true);
        temComando_ = true;
    }
    // Must be read before Close, while the dataset still has a position.
    const int recNo = lista_.Active() ? lista_.RecNo() : 0;
    lista_.Close();
    lista_.setSql(ultimoComando_.sql);
    lista_.setParams(ultimoComando_.params);
    lista_.Open();
    // By number, the cursor lands on what now occupies the old place. After deleting row 3 of 8 it
    // goes to 3, the row that followed; after deleting row 8 the count is 7, the test fails and
    // the cursor stays where Open left it. By id, a row left out by the last search cannot be
    // found.
    if (idPosicionar != 0)
        lista_.Locate(colunaIdNivel(nivel_), idPosicionar);
    else if (recNo > 0 && recNo <= lista_.RecordCount())
        lista_.SetRecNo(recNo);
}

void TfrmHierarquia::FormShow()
{
    const QString modulo = app::ModuloAtual();
    const QString sistema =
        modulo == QStringLiteral("Compras") || modulo == QStringLiteral("Estoques") ? modulo
                                                                                    : QString();
    // Departments sit at their own row of each menu: Compras 1/4, Estoques 1/19.
    const int item = nivel_ == NivelHierarquia::Departamento
                         ? (sistema == QStringLiteral("Compras") ? 4 : 19)
                     : nivel_ == NivelHierarquia::Secao ? 5
                     : nivel_ == NivelHierarquia::Local ? 6
                                                        : 7;
    // Identifies the routine for the rights checks made on saving and deleting, so it has to be
    // set before either can run.
    setRoutine(sistema, 1, item);
    edtID->setReadOnly(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    dblckFilial->clear();
    // The company name is shown and the branch number is kept as item data, which filialEscolhida
    // and mostraLinha read.
    QSqlQuery q =
        conexao().exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                                      " ORDER BY COD_DIV"),
                       {company()});
    while (q.next())
        dblckFilial->addItem(q.value(1).toString(), q.value(0).toInt());
    // Qt has selected the first branch added; clearing it keeps the window from suggesting a
    // branch nobody chose.
    dblckFilial->setCurrentIndex(-1);
    // The parents are loaded before the rows, because showing a row can only select parents
    // already in the lists.
    abreListasTodas();
    TfrmTempManut::FormShow();
    // The current company's rows; later shows keep the last search.
    reabreLista(0);
}

void TfrmHierarquia::FormClose()
{
    TfrmTempManut::FormClose();
    dm_.FechaHierarquia();
}

// Gives 0 when no branch is chosen, which the cascade handlers take as a reason not to reload.
int TfrmHierarquia::filialEscolhida() const
{
    return dblckFilial->currentIndex() < 0 ? 0 : dblckFilial->currentData().toInt();
}

QString TfrmHierarquia::textoFilial() const
{
    return dblckFilial->currentText();
}

// Loads the parent lists for browsing, with 0 in place of a branch or parent so that they are not
// tied to one record. Each level stops after its own parents: a section loads departments, a
// category/location adds sections and a sub-category adds locations.
void TfrmHierarquia::abreListasTodas()
{
    if (nivel_ == NivelHierarquia::Departamento)
        return;
    dm_.AbreDepartamentos(0);
    depto.preenche(dm_.adodtslckDeptos, QStringLiteral("ID_DEPTO"), QStringLiteral("COD_DEPTO"));
    if (nivel_ == NivelHierarquia::Secao)
        return;
    dm_.AbreSecoes(0, 0);
    secao.preenche(dm_.adodtslckSecoes, QStringLiteral("ID_SECAO"), QStringLiteral("COD_SECAO"));
    if (nivel_ == NivelHierarquia::Local)
        return;
    dm_.AbreLocais(0, 0, 0);
    local.preenche(dm_.adodtslckLocais, QStringLiteral("ID_LOCAL"), QStringLiteral("COD_LOCAL"));
}

// Reloads the departments for the chosen branch while a record is being filled in. The department
// already chosen survives if the new list contains it.
void TfrmHierarquia::dblckFilialExit()
{
    const bool cascata = nivel_ == NivelHierarquia::SubCategoria
                             ? !browseMode()
                             : lista_.State() == db::DatasetState::Insert;
    // The last test covers the departments' own window, which has a branch box but no department
    // lookup to refill.
    if (!cascata || filialEscolhida() == 0 || !depto.desc)
        return;
    dm_.AbreDepartamentos(filialEscolhida());
    depto.preenche(dm_.adodtslckDeptos, QStringLiteral("ID_DEPTO"), QStringLiteral("COD_DEPTO"));
}

// Reloads the sections once both branch and department are known. A section has no section list to
// narrow, and while browsing the full lists must stay, so both cases return early.
void TfrmHierarquia::dblckDeptoAbrevExit()
{
    if (nivel_ == NivelHierarquia::Secao || nivel_ == NivelHierarquia::Departamento ||
        browseMode())
        return;
    if (filialEscolhida() != 0 && depto.id() != 0) {
        dm_.AbreSecoes(filialEscolhida(), depto.id());
        secao.preenche(dm_.adodtslckSecoes, QStringLiteral("ID_SECAO"),
                       QStringLiteral("COD_SECAO"));
    }
    // Called directly because refilling the section boxes does not emit activated, so their own
    // handler would not run and the locations would not be reloaded for a section that was kept.
    dblckSecaoCodExit();
}

// Last step of the cascade, for sub-categories only: locations are reloaded when branch,
// department and section are all chosen.
void TfrmHierarquia::dblckSecaoCodExit()
{
    if (nivel_ != NivelHierarquia::SubCategoria || browseMode())
        return;
    if (filialEscolhida() != 0 && depto.id() != 0 && secao.id() != 0) {
        dm_.AbreLocais(filialEscolhida(), depto.id(), secao.id());
        local.preenche(dm_.adodtslckLocais, QStringLiteral("ID_LOCAL"),
                       QStringLiteral("COD_LOCAL"));
    }
}

int TfrmHierarquia::colunaNumero(const QString &coluna) const
{
    return lista_.FieldByName(coluna).AsInteger();
}

// Copies the grid's current row into the editors. It loads no lists, so abreListasTodas or
// abreListasDaLinha must have run before it, otherwise the parents show as empty.
void TfrmHierarquia::mostraLinha()
{
    // With no row to show, the record's own fields are emptied so that values from an earlier row
    // do not linger.
    if (!lista_.Active() || lista_.IsEmpty()) {
        edtID->clear();
        edtCodigo->clear();
        edtDescricao->clear();
        edtAbrev->clear();
        chkUsarB2B->setChecked(false);
        mmResumoB2B->clear();
        dblckFilial->setCurrentIndex(-1);
        return;
    }
    edtID->setText(lista_.FieldByName(colunaIdNivel(nivel_)).AsString());
    edtCodigo->setText(lista_.FieldByName(colunaCodigoNivel(nivel_)).AsString());
    edtDescricao->setText(lista_.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    edtAbrev->setText(lista_.FieldByName(QStringLiteral("ABREV")).AsString());
    // Only "S" ticks the box; an empty or other value shows as not integrated.
    chkUsarB2B->setChecked(lista_.FieldByName(QStringLiteral("INTEGRAR_B2B")).AsString() ==
                           QStringLiteral("S"));
    mmResumoB2B->setPlainText(lista_.FieldByName(QStringLiteral("RESUMO_B2B")).AsString());
    // A branch that is not in the list gives -1 and leaves the box without a choice.
    dblckFilial->setCurrentIndex(dblckFilial->findData(colunaNumero(QStringLiteral("COD_DIV"))));
    if (nivel_ == NivelHierarquia::Departamento)
        return;
    depto.escolhe(colunaNumero(QStringLiteral("ID_DEPTO")));
    if (nivel_ != NivelHierarquia::Secao)
        secao.escolhe(colunaNumero(QStringLiteral("ID_SECAO")));
    if (nivel_ == NivelHierarquia::SubCategoria)
        local.escolhe(colunaNumero(QStringLiteral("ID_LOCAL")));
}

// Narrows the parent lists to those that fit the current row: departments of its branch, sections
// of its department, locations of its section. It needs a current row, and is followed by
// mostraLinha, which selects the row's own parents in the new lists.
void TfrmHierarquia::abreListasDaLinha()
{
    if (nivel_ == NivelHierarquia::Departamento)
        return;
    const int filial = colunaNumero(QStringLiteral("COD_DIV"));
    const int idDepto = colunaNumero(QStringLiteral("ID_DEPTO"));
    dm_.AbreDepartamentos(filial);
    depto.preenche(dm_.adodtslckDeptos, QStringLiteral("ID_DEPTO"), QStringLiteral("COD_DEPTO"));
    if (nivel_ == NivelHierarquia::Secao)
        return;
    dm_.AbreSecoes(filial, idDepto);
    secao.preenche(dm_.adodtslckSecoes, QStringLiteral("ID_SECAO"), QStringLiteral("COD_SECAO"));
    if (nivel_ == NivelHierarquia::Local)
        return;
    dm_.AbreLocais(filial, idDepto, colunaNumero(QStringLiteral("ID_SECAO")));
    local.preenche(dm_.adodtslckLocais, QStringLiteral("ID_LOCAL"), QStringLiteral("COD_LOCAL"));
}

// Enables the editors for one of three states: browsing (false, false), a new record (true, true)
// or a change (true, false). Branch and code open only for a new record, description, abbreviation
// and B2B in both editing states.
void TfrmHierarquia::setEditando(bool editando, bool inserindo)
{
    const bool sub = nivel_ == NivelHierarquia::SubCategoria;
    // Sections and categories/locations keep branch, parents and code once saved; a
    // sub-category keeps its branch and code but may move to other parents.
    const bool estrutura = inserindo || (editando && sub);
    dblckFilial->setEnabled(inserindo);
    edtCodigo->setEnabled(inserindo);
    if (grbDepto)
        grbDepto->setEnabled(estrutura);
    if (grbSecao)
        grbSecao->setEnabled(estrutura);
    if (grbLocal)
        grbLocal->setEnabled(estrutura);
    edtDescricao->setEnabled(editando);
    edtAbrev->setEnabled(editando);
    grbB2B->setEnabled(editando);
    // Printing walks through the same dataset row by row, which would move it off the record being
    // edited.
    if (actImprimir)
        actImprimir->setEnabled(!editando);
}

void TfrmHierarquia::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    // The template may not have started an insert; the editors and lists are then left as they
    // were.
    if (lista_.State() != db::DatasetState::Insert)
        return;
    // The parent lists are emptied, not just deselected. They fill again from the top as the user
    // chooses a branch, then a department, then a section.
    if (depto.desc)
        depto.limpa();
    if (secao.desc)
        secao.limpa();
    if (local.desc)
        local.limpa();
    edtID->clear();
    edtCodigo->clear();
    edtDescricao->clear();
    edtAbrev->clear();
    chkUsarB2B->setChecked(false);
    mmResumoB2B->clear();
    dblckFilial->setCurrentIndex(-1);
    setEditando(true, true);
    // Has to follow setEditando, since a disabled code box cannot take the focus.
    edtCodigo->setFocus();
}

void TfrmHierarquia::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    if (lista_.State() != db::DatasetState::Edit)
        return;
    // The lists are narrowed first and the row shown afterwards: refilling can drop a choice, and
    // mostraLinha then sets the parents from the row itself.
    abreListasDaLinha();
    mostraLinha();
    setEditando(true, false);
    edtDescricao->setFocus();
}

void TfrmHierarquia::actCancelarExecute()
{
    TfrmTempManut::actCancelarExecute();
    setEditando(false, false);
    // Brings back the wide lists that editing had narrowed, before the current row is shown, so
    // that its parents can be found in them.
    abreListasTodas();
    mostraLinha();
}

// Gathers the editors into the record passed to the hierarchy rules. The code loses surrounding
// spaces, while description and abbreviation go as typed; checking them is left to SalvaRegistro.
RegistroHierarquia TfrmHierarquia::registroDosEditores() const
{
    RegistroHierarquia r;
    r.empresa = company();
    // The ID box is empty for a new record, so the conversion gives 0.
    r.id = edtID->text().toInt();
    r.filial = filialEscolhida();
    // The departments' window has no department lookup, so the record's own id serves as the
    // department id.
    r.idDepto = depto.desc ? depto.id() : r.id;
    if (secao.desc)
        r.idSecao = secao.id();
    if (local.desc)
        r.idLocal = local.id();
    r.codigo = edtCodigo->text().trimmed();
    r.descricao = edtDescricao->text();
    r.abrev = edtAbrev->text();
    r.integrarB2B = chkUsarB2B->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    r.resumoB2B = mmResumoB2B->toPlainText();
    return r;
}

// Puts the cursor on the field a refusal refers to. Parents are reached through their code box.
void TfrmHierarquia::focaCampo(CampoHierarquia campo)
{
    QWidget *control = nullptr;
    switch (campo) {
    case CampoHierarquia::Codigo:
        control = edtCodigo;
        break;
    case CampoHierarquia::Filial:
        control = dblckFilial;
        break;
    case CampoHierarquia::Descricao:
        control = edtDescricao;
        break;
    case CampoHierarquia::Abreviacao:
        control = edtAbrev;
        break;
    case CampoHierarquia::Depto:
        control = depto.cod; // none on the departments' own window
        break;
    case CampoHierarquia::Secao:
        control = secao.cod;
        break;
    case CampoHierarquia::Local:
        control = local.cod;
        break;
    case CampoHierarquia::Nenhum:
        break;
    }
    // The control is null when no field was named or the level lacks that parent. It may also be
    // disabled, as the code box is during a change, and then the focus stays put.
    if (control && control->isEnabled())
        control->setFocus();
}

// Saves through the hierarchy rules instead of posting the dataset. When nothing is being inserted
// or edited, the template's handler deals with the call.
void TfrmHierarquia::actSalvarExecute()
{
    const bool inserindo = lista_.State() == db::DatasetState::Insert;
    if (!inserindo && lista_.State() != db::DatasetState::Edit) {
        TfrmTempManut::actSalvarExecute();
        return;
    }
    pgcPrincipal->setFocus();
    db::Database &db = conexao();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The right is asked for before anything is written: Incluir for a new record, Alterar for a
    // change.
    app::exigeDireito(db, company(), user.userCode, sistema(), menu(), item(),
                      inserindo ? app::Direito::Incluir : app::Direito::Alterar);

    RegistroHierarquia registro = registroDosEditores();
    const RecusaHierarquia recusa = SalvaRegistro(db, nivel_, registro, !inserindo, user.name);
    // A refusal leaves the dataset in Insert or Edit and the typed values in place, so the user
    // can correct the field and save again.
    if (recusa.recusado()) {
        MensagemSistema(recusa.mensagem, recusa.tipo);
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        // Some refusals also call for a fresh parent list. It is read again for the parents now
        // chosen, and a section no longer among them loses its selection; the focus moves only
        // after that.
        if (recusa.recarregaLista && recusa.campo == CampoHierarquia::Secao) {
            dm_.AbreSecoes(filialEscolhida(), depto.id());
            secao.preenche(dm_.adodtslckSecoes, QStringLiteral("ID_SECAO"),
                           QStringLiteral("COD_SECAO"));
        } else if (recusa.recarregaLista && recusa.campo == CampoHierarquia::Local) {
            dm_.AbreLocais(filialEscolhida(), depto.id(), secao.id());
            local.preenche(dm_.adodtslckLocais, QStringLiteral("ID_LOCAL"),
                           QStringLiteral("COD_LOCAL"));
        }
        focaCampo(recusa.campo);
        return;
    }
    // The rules wrote the row; the list is read again, on it.
    lista_.Cancel();
    // The template's save does not run on this path, so the grid, browse mode and search page are
    // restored here by hand.
    setEditando(false, false);
    abreListasTodas();
    dbGridMain->setEnabled(true);
    SetBrowseMode(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    // Repeats the last search and places the cursor on the saved record by its id.
    reabreLista(registro.id);
    edtTxtPesquisa->setFocus();
}

// Deletes the current row after three gates: the record is not in use, the user confirms, and the
// right to delete is held. The in-use check comes first, so the user is not asked to confirm a
// deletion that would be refused.
void TfrmHierarquia::actExcluirExecute()
{
    if (!browseMode() || !lista_.Active() || lista_.IsEmpty()) {
        // The template's refusal ("Pesquisa deve ser efetuada …").
        TfrmTempManut::actExcluirExecute();
        return;
    }
    db::Database &db = conexao();
    // Taken from the grid's row, not from the ID editor, which may still show another row if the
    // detail page has not been opened since.
    const int id = colunaNumero(colunaIdNivel(nivel_));
    const RecusaHierarquia emUso = VerificaExclusao(db, nivel_, company(), id);
    if (emUso.recusado()) {
        MensagemSistema(emUso.mensagem, emUso.tipo);
        return;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db, company(), user.userCode, sistema(), menu(), item(),
                      app::Direito::Excluir);
    ExcluiRegistro(db, nivel_, company(), id, user.name);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    // With 0 the list stays near the old place instead of jumping to the top.
    reabreLista(0);
}

// Prints the rows now in the list, so the report follows the last search. They are copied into a
// row set first, including columns the grid hides.
void TfrmHierarquia::actImprimirExecute()
{
    if (!lista_.Active() || lista_.IsEmpty())
        return;
    db::RowSet rows;
    // Column names are put in upper case; the values below are added in the same field order, so
    // position links the two.
    for (int i = 0; i < lista_.FieldCount(); ++i)
        rows.columns << lista_.Fields(i).FieldName().toUpper();
    // The copying loop runs to the end of the dataset; the bookmark returns the grid to the row
    // the user was on.
    const db::Bookmark marca = lista_.GetBookmark();
    for (lista_.First(); !lista_.Eof(); lista_.Next()) {
        QVariantList row;
        for (int i = 0; i < lista_.FieldCount(); ++i)
            row << lista_.Fields(i).Value();
        rows.rows << row;
    }
    lista_.GotoBookmark(marca);
    // The date comes from the database server, so the report does not depend on the workstation's
    // clock.
    report::ShowPreview(ImprimeListaHierarquia(nivel_, rows, conexao().serverDateTime()),
                        TituloListaHierarquia(nivel_), this);
}

// --- Sections.

TfrmSecao::TfrmSecao(db::Database &db, QWidget *parent)
    : TfrmHierarquia(NivelHierarquia::Secao, db, parent)
{
    setObjectName(QStringLiteral("frmSecao"));
    setWindowTitle(S(":: Seção :: "));
    dbGridMain->setObjectName(QStringLiteral("dbGridMain"));
    // Only the first window is registered; a second one opened meanwhile does not take its place.
    if (!ui::instanciaUnica(QStringLiteral("TfrmSecao")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmSecao"), this);
}

TfrmSecao::~TfrmSecao()
{
    // The window passes itself along with the name, since the registered instance may be another
    // one.
    ui::retiraInstanciaUnica(QStringLiteral("TfrmSecao"), this);
}

} // namespace tarvo::stock
