/*
 * Maintains the purchasing cost centres, each placed under a branch, department, section and
 * local. Each of the three lower levels is shown in three lists (description, abbreviation, code)
 * that move together, and a choice at one level reloads the next one down and rebuilds the
 * composed code. While a row is edited those choices live only in the lists; lido gathers them
 * with the bound fields, and GravaCentroCusto writes them. filialEntrada_, deptoEntrada_ and
 * secaoEntrada_ remember the last values handled, so choosing the same one again does not clear
 * the levels below. Each refill of the lists drops their selection, which mostraRegistro restores
 * from the current row.
 */
#include "purchasing/ui/frm_centro_custo_compras.h"

#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/centro_custo_compras.h"
#include "purchasing/centro_custo_compras_report.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

namespace tarvo::purchasing {

namespace {

// The literals are UTF-8, so accented captions such as "Seção" have to be decoded this way and not
// as Latin-1.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Doubles as the list of visible columns: the AfterOpen handler hides any field not named here. A
// new query column needs an entry to appear in the grid.
const QList<QPair<const char *, const char *>> kColunasGrade = {
    {"ID_CENTRO_CUSTO", "Cód. Reduzido"},
    {"CENTRO_CUSTO", "Centro de Custo"},
    {"ATIVO", "Ativo"},
    {"COD_DIV", "Filial"},
    {"COD_DEPTO", "Cód. Depto."},
    {"DEPTO_ABREV", "Abrev. Depto."},
    {"COD_SECAO", "Cód. Seção"},
    {"SECAO_ABREV", "Abrev. Seção"},
    {"COD_LOCAL", "Cód. Local"},
    {"LOCAL_ABREV", "Abrev. Local"},
    {"ABREV", "Abreviação"},
};

} // namespace

TfrmCentroCustoCompras::TfrmCentroCustoCompras(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), dm_(db), filiais_(db)
{
    setObjectName(S("frmCentroCustoCompras"));
    setWindowTitle(S(":: Centro de Custo ::"));
    // The rights row the menu catalogue names "Centro de Custo".
    setRoutine(S("Compras"), 1, 3);
    setDataset(&dm_.adodtsCentroCusto);
    ckbSYSAbreDataSetFormShow->setChecked(true);
    ckbSYSFechaDataSet->setChecked(true);
    rdbOpc1->setText(S("Cód. Reduzido"));
    rdbOpc2->setText(S("Centro de Custo"));
    rdbOpc3->setText(S("Filial"));
    rdbOpc4 = new QRadioButton(S("Ativos"), rdbOpc3->parentWidget());
    rdbOpc4->setObjectName(S("rdbOpc4"));
    // The cast requires the template to lay out its search options in a box layout. The new option
    // shares the parent of rdbOpc3, by which Qt groups auto-exclusive radio buttons, and is placed
    // right after it.
    auto *linhaPesquisa = static_cast<QBoxLayout *>(rdbOpc3->parentWidget()->layout());
    linhaPesquisa->insertWidget(linhaPesquisa->indexOf(rdbOpc3) + 1, rdbOpc4);
    rdbOpc2->setChecked(true);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });
    edtTxtPesquisa->installEventFilter(this);

    binder_ = new ui::DatasetEditorBinder(dm_.adodtsCentroCusto, this);
    auto *pagina = new QVBoxLayout(tbsDetalhe);
    auto *topo = new QFormLayout;
    dblckFilial = new QComboBox(tbsDetalhe);
    dblckFilial->setObjectName(S("dblckFilial"));
    dblckFilial->setMinimumWidth(320);
    topo->addRow(S("Filial"), dblckFilial);
    // The binder matches on the item data, which FormShow sets to COD_DIV. The level lists are not
    // bound; escolheNivel and nivel do that work for them.
    binder_->bindCombo(dblckFilial, S("COD_DIV"));
    pagina->addLayout(topo);
    auto *niveis = new QHBoxLayout;
    niveis->addWidget(grupoNivel(S("Departamento"), "grbDepartamento", dblckDepto));
    niveis->addWidget(grupoNivel(S("Seção"), "grbSecao", dblckSecao));
    niveis->addWidget(grupoNivel(S("Local"), "grbLocal", dblckLocal));
    pagina->addLayout(niveis);

    auto *grupo = new QGroupBox(S("Centro de Custo"), tbsDetalhe);
    grupo->setObjectName(S("grbCentroCusto"));
    auto *form = new QFormLayout(grupo);
    edtCodReduzido = new QLineEdit(grupo);
    edtCodReduzido->setObjectName(S("edtCodReduzido"));
    edtCodReduzido->installEventFilter(this);
    form->addRow(S("Cód. Reduzido"), edtCodReduzido);
    binder_->bindText(edtCodReduzido, S("ID_CENTRO_CUSTO"));
    edtCentroCusto = new QLineEdit(grupo);
    edtCentroCusto->setObjectName(S("edtCentroCusto"));
    edtCentroCusto->setReadOnly(true);
    form->addRow(S("Centro de Custo"), edtCentroCusto);
    binder_->bindDisplay(edtCentroCusto, S("CENTRO_CUSTO"));
    ckbAtivo = new QCheckBox(S("Ativo"), grupo);
    ckbAtivo->setObjectName(S("ckbAtivo"));
    form->addRow(QString(), ckbAtivo);
    binder_->bindCheck(ckbAtivo, S("ATIVO"));
    edtAbrev = new QLineEdit(grupo);
    edtAbrev->setObjectName(S("edtAbrev"));
    edtAbrev->setMaxLength(10);
    form->addRow(S("Descrição"), edtAbrev);
    binder_->bindText(edtAbrev, S("ABREV"), true);
    pagina->addWidget(grupo);
    pagina->addStretch(1);

    // QComboBox emits activated only for a choice by the user, so filling or positioning the list
    // from code does not start the cascade in FilialExit.
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { FilialExit(); }); });
    connect(edtCodReduzido, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { CodReduzidoExit(); }); });

    actImprimir = new QAction(S("Imprimir"), this);
    actImprimir->setObjectName(S("actImprimir"));
    tlbPrincipal->addAction(actImprimir);
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    rebindAction(actNovo, &TfrmCentroCustoCompras::actNovoExecute);
    rebindAction(actAlterar, &TfrmCentroCustoCompras::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCentroCustoCompras::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCentroCustoCompras::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCentroCustoCompras::actExcluirExecute);
    dm_.adodtsCentroCusto.AfterOpen = [](db::Dataset &rows) {
        for (int n = 0; n < rows.FieldCount(); ++n) {
            db::Field &field = rows.Fields(n);
            field.SetVisible(false);
            for (const auto &[nome, titulo] : kColunasGrade)
                if (field.FieldName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) {
                    field.SetDisplayLabel(S(titulo));
                    field.SetVisible(true);
                }
        }
    };
    // Assigned after the widgets exist, because mostraRegistro uses binder_, the level lists and
    // actImprimir. The selection just below may already trigger it.
    dm_.adodtsCentroCusto.AfterScroll = [this](db::Dataset &) { mostraRegistro(); };
    // The first opening lists the company's cost centres.
    dm_.SelecionaCentrosCusto(QString(), {});
    dm_.adodtsCentroCusto.Close();
}

// dm_ is destroyed before the template base. Its handlers are removed and the template is detached
// first, so closing the dataset cannot call mostraRegistro on a half-destroyed window, nor leave
// the base pointing at a dead dataset.
TfrmCentroCustoCompras::~TfrmCentroCustoCompras()
{
    dm_.adodtsCentroCusto.AfterOpen = nullptr;
    dm_.adodtsCentroCusto.AfterScroll = nullptr;
    setDataset(nullptr);
}

// Builds the three lists of one level and stores them in the caller's array. The array is taken by
// reference because the handler keeps using it and compares its address to learn which level
// changed; it must therefore be a member that lives as long as the window.
QGroupBox *TfrmCentroCustoCompras::grupoNivel(const QString &titulo, const char *nome,
                                              QComboBox *(&listas)[3])
{
    auto *box = new QGroupBox(titulo, tbsDetalhe);
    box->setObjectName(QLatin1String(nome));
    auto *form = new QFormLayout(box);
    const char *rotulos[3] = {"Descrição", "Abreviação", "Código"};
    // Dropping "grb" gives the base of the list names: "grbSecao" yields dblckSecao1, dblckSecao2
    // and dblckSecao3.
    const QString base = QLatin1String(nome).mid(3);
    for (int i = 0; i < 3; ++i) {
        listas[i] = new QComboBox(box);
        listas[i]->setObjectName(S("dblck") + base + QString::number(i + 1));
        listas[i]->setMinimumWidth(i == 0 ? 150 : 80);
        form->addRow(S(rotulos[i]), listas[i]);
        connect(listas[i], &QComboBox::activated, this, [this, &listas, i](int indice) {
            ui::guarded([this, &listas, i, indice] {
                // The other two lists follow before the cascade runs, since nivel reads only the
                // description list. Choosing the code of the record with id 7 thus selects id 7 in
                // all three, and SecaoExit or its siblings see 7.
                escolheNivel(listas, listas[i]->itemData(indice).toInt());
                if (&listas == &dblckDepto)
                    DepartamentoExit();
                else if (&listas == &dblckSecao)
                    SecaoExit();
                else
                    LocalExit();
            });
        });
    }
    return box;
}

// Refills the three lists of a level from one dataset, with the record id as item data. A null or
// closed dataset leaves them empty, which is how the cascade clears the levels below a change.
void TfrmCentroCustoCompras::preencheNivel(QComboBox *(&listas)[3], db::Dataset *origem,
                                           const char *colunaId, const char *colunaCodigo)
{
    const char *colunas[3] = {"DESCRICAO", "ABREV", colunaCodigo};
    for (int i = 0; i < 3; ++i) {
        listas[i]->blockSignals(true);
        listas[i]->clear();
        if (origem && origem->Active())
            for (origem->First(); !origem->Eof(); origem->Next())
                listas[i]->addItem(origem->FieldByName(QLatin1String(colunas[i])).AsString(),
                                   origem->FieldByName(QLatin1String(colunaId)).AsInteger());
        // Adding items to an empty combo box makes the first one current, so the selection is
        // removed explicitly. Otherwise the first record would be taken for a choice.
        listas[i]->setCurrentIndex(-1);
        listas[i]->blockSignals(false);
    }
}

// Selects the same record in all three lists. An id of 0, or one the lists do not contain, leaves
// them with no selection.
void TfrmCentroCustoCompras::escolheNivel(QComboBox *(&listas)[3], int id)
{
    for (QComboBox *lista : listas) {
        lista->blockSignals(true);
        lista->setCurrentIndex(id > 0 ? lista->findData(id) : -1);
        lista->blockSignals(false);
    }
}

int TfrmCentroCustoCompras::nivel(QComboBox *const (&listas)[3])
{
    // An empty description stores no level.
    if (listas[0]->currentIndex() < 0 || listas[0]->currentText().isEmpty())
        return 0;
    return listas[0]->currentData().toInt();
}

bool TfrmCentroCustoCompras::editando() const
{
    const db::DatasetState estado = dm_.adodtsCentroCusto.State();
    return estado == db::DatasetState::Insert || estado == db::DatasetState::Edit;
}

// Loads the lists used while browsing, passing 0 for each parent where abreNiveisDoRegistro passes
// the row's own ids. It leaves nothing selected, so each caller goes on to mostraRegistro.
void TfrmCentroCustoCompras::abreNiveisDaEmpresa()
{
    dm_.AbreDepartamentos(0);
    dm_.AbreSecoes(0, 0);
    dm_.AbreLocais(0, 0, 0);
    preencheNivel(dblckDepto, &dm_.adodtslckDeptos, "ID_DEPTO", "COD_DEPTO");
    preencheNivel(dblckSecao, &dm_.adodtslckSecoes, "ID_SECAO", "COD_SECAO");
    preencheNivel(dblckLocal, &dm_.adodtslckLocais, "ID_LOCAL", "COD_LOCAL");
}

// Narrows the lists to the parents of the current row before an edit. The ids are read up front,
// and mostraRegistro has to follow to select them.
void TfrmCentroCustoCompras::abreNiveisDoRegistro()
{
    const db::Dataset &c = dm_.adodtsCentroCusto;
    const int filial = c.FieldByName(S("COD_DIV")).AsInteger();
    const int depto = c.FieldByName(S("ID_DEPTO")).AsInteger();
    const int secao = c.FieldByName(S("ID_SECAO")).AsInteger();
    dm_.AbreDepartamentos(filial);
    preencheNivel(dblckDepto, &dm_.adodtslckDeptos, "ID_DEPTO", "COD_DEPTO");
    dm_.AbreSecoes(filial, depto);
    preencheNivel(dblckSecao, &dm_.adodtslckSecoes, "ID_SECAO", "COD_SECAO");
    dm_.AbreLocais(filial, depto, secao);
    preencheNivel(dblckLocal, &dm_.adodtslckLocais, "ID_LOCAL", "COD_LOCAL");
}

// Brings the detail page in line with the current row and the dataset state. It runs on each
// scroll and is also called after state changes. Level choices are not written to the row, so a
// call in mid-edit puts the lists back to the stored ids.
void TfrmCentroCustoCompras::mostraRegistro()
{
    binder_->load();
    binder_->updateEditable();
    const db::Dataset &c = dm_.adodtsCentroCusto;
    const bool vazio = !c.Active() || c.IsEmpty();
    escolheNivel(dblckDepto, vazio ? 0 : c.FieldByName(S("ID_DEPTO")).AsInteger());
    escolheNivel(dblckSecao, vazio ? 0 : c.FieldByName(S("ID_SECAO")).AsInteger());
    escolheNivel(dblckLocal, vazio ? 0 : c.FieldByName(S("ID_LOCAL")).AsInteger());
    const bool edita = editando();
    for (auto *listas : {&dblckDepto, &dblckSecao, &dblckLocal})
        for (QComboBox *lista : *listas)
            lista->setEnabled(edita);
    // The reduced code and the branch can be set only on a new row; changing an existing one
    // leaves both fixed.
    edtCodReduzido->setReadOnly(c.State() != db::DatasetState::Insert);
    dblckFilial->setEnabled(c.State() == db::DatasetState::Insert);
    actImprimir->setEnabled(!edita);
}

void TfrmCentroCustoCompras::FormShow()
{
    // Branches and levels are loaded before the template's FormShow, so that rows opened there
    // find their entries in the lists. The last mostraRegistro also covers an opening without
    // rows.
    dm_.AbreFiliaisUsuario(1, filiais_);
    dblckFilial->clear();
    for (filiais_.First(); !filiais_.Eof(); filiais_.Next())
        dblckFilial->addItem(filiais_.FieldByName(S("FILIAL")).AsString(),
                             filiais_.FieldByName(S("COD_DIV")).AsInteger());
    abreNiveisDaEmpresa();
    ui::TfrmTempManut::FormShow();
    mostraRegistro();
}

void TfrmCentroCustoCompras::Pesquisar()
{
    // The order matches opcao, from 0 to 3. The numeric columns are cast to text because the
    // search text is passed as a string and may be compared with a LIKE pattern.
    static const char *const colunas[4] = {"CAST(C.ID_CENTRO_CUSTO AS VARCHAR(20))",
                                           "C.CENTRO_CUSTO", "CAST(C.COD_DIV AS VARCHAR(20))",
                                           "C.ATIVO"};
    int opcao = 1;
    if (rdbOpc1->isChecked())
        opcao = 0;
    else if (rdbOpc3->isChecked())
        opcao = 2;
    else if (rdbOpc4->isChecked())
        opcao = 3;
    const QString coluna = S(" AND ") + QLatin1String(colunas[opcao]);
    const QString texto = edtTxtPesquisa->text();
    // The typed text travels as a parameter and only the column goes into the SQL. With "Filial"
    // chosen, no similarity and "3" typed, the filter is " AND CAST(C.COD_DIV AS VARCHAR(20)) = ?"
    // with "3" as its value.
    if (ckbPorSemelhanca->isChecked())
        dm_.SelecionaCentrosCusto(coluna + db::likeOperator(), {db::likeContains(texto)});
    else
        dm_.SelecionaCentrosCusto(coluna + S(" = ?"), {texto});
}

// Ticking the box lists all the cost centres at once and disables the first three options.
// Unticking runs no query here; it only gives the options back.
void TfrmCentroCustoCompras::ckbTodosRegistrosClick()
{
    TfrmTempManut::ckbTodosRegistrosClick();
    const bool todos = ckbTodosRegistros->isChecked();
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3})
        opcao->setEnabled(!todos);
    if (todos)
        dm_.SelecionaCentrosCusto(QString(), {});
}

// Only the two numeric searches are restricted: with "Filial" chosen "7" passes and "a" does not,
// while the other options take any character.
bool TfrmCentroCustoCompras::edtTxtPesquisaKeyPress(QChar key) const
{
    if (!rdbOpc1->isChecked() && !rdbOpc3->isChecked())
        return true;
    return key.isDigit() || key == QLatin1Char('\b') || key == QLatin1Char('%');
}

bool TfrmCentroCustoCompras::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Keys without text, such as the arrows, and control characters such as Backspace or Enter
        // are not printable and pass through. Returning true below swallows the key before the
        // edit sees it.
        const bool imprimivel = !text.isEmpty() && text.at(0).isPrint();
        if (watched == edtTxtPesquisa && imprimivel && !edtTxtPesquisaKeyPress(text.at(0)))
            return true;
        // The reduced code takes digits only.
        if (watched == edtCodReduzido && imprimivel && !text.at(0).isDigit())
            return true;
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

// Collects the state of the detail page. The code, branch and levels come from the widgets, the
// active flag and abbreviation from the dataset row.
CentroCusto TfrmCentroCustoCompras::lido() const
{
    const db::Dataset &d = dm_.adodtsCentroCusto;
    CentroCusto c;
    c.empresa = db::currentCompany();
    const QString codigo = edtCodReduzido->text().trimmed();
    // A blank code and a typed 0 both give id 0; idInformado tells them apart.
    c.idInformado = !codigo.isEmpty();
    c.id = codigo.toInt();
    c.filial = dblckFilial->currentIndex() < 0 ? 0 : dblckFilial->currentData().toInt();
    c.depto = nivel(dblckDepto);
    c.secao = nivel(dblckSecao);
    c.local = nivel(dblckLocal);
    // Anything but "N" counts as active, including a null value.
    c.ativo = d.FieldByName(S("ATIVO")).AsString() != QLatin1String("N");
    c.abrev = d.FieldByName(S("ABREV")).AsString();
    return c;
}

// Composes the code from the levels chosen so far and puts it in both the row and the edit, so it
// is visible at once. It sets a field, so callers check editando() first.
void TfrmCentroCustoCompras::remontaCodigo()
{
    CentroCusto c = lido();
    MontaCodigoCentroCusto(db_, c);
    dm_.adodtsCentroCusto.FieldByName(S("CENTRO_CUSTO")).SetValue(c.codigo);
    edtCentroCusto->setText(c.codigo);
}

void TfrmCentroCustoCompras::FilialExit()
{
    if (!editando())
        return;
    const int filial = lido().filial;
    // With 3 remembered, choosing 3 again changes nothing and keeps the levels below, while
    // choosing 5 goes on. A 0, for no branch, is always processed.
    if (filial == filialEntrada_ && filial != 0)
        return;
    filialEntrada_ = filial;
    // The memories below are reset together with their lists; a department chosen next then counts
    // as a change even if its id equals the old one.
    deptoEntrada_ = secaoEntrada_ = 0;
    if (filial > 0) {
        dm_.AbreDepartamentos(filial);
        preencheNivel(dblckDepto, &dm_.adodtslckDeptos, "ID_DEPTO", "COD_DEPTO");
    } else {
        preencheNivel(dblckDepto, nullptr, "ID_DEPTO", "COD_DEPTO");
    }
    preencheNivel(dblckSecao, nullptr, "ID_SECAO", "COD_SECAO");
    preencheNivel(dblckLocal, nullptr, "ID_LOCAL", "COD_LOCAL");
    remontaCodigo();
}

// Does for the sections what FilialExit does for the departments, but needs a branch first. The
// local list is emptied as well, since its entries belong to the former section.
void TfrmCentroCustoCompras::DepartamentoExit()
{
    const CentroCusto c = lido();
    if (!editando() || c.filial <= 0 || (c.depto == deptoEntrada_ && c.depto != 0))
        return;
    deptoEntrada_ = c.depto;
    secaoEntrada_ = 0;
    if (c.depto > 0) {
        dm_.AbreSecoes(c.filial, c.depto);
        preencheNivel(dblckSecao, &dm_.adodtslckSecoes, "ID_SECAO", "COD_SECAO");
    } else {
        preencheNivel(dblckSecao, nullptr, "ID_SECAO", "COD_SECAO");
    }
    preencheNivel(dblckLocal, nullptr, "ID_LOCAL", "COD_LOCAL");
    remontaCodigo();
}

// The locals depend on branch, department and section, so nothing happens until the two upper
// levels are set. No level below local has a memory to reset.
void TfrmCentroCustoCompras::SecaoExit()
{
    const CentroCusto c = lido();
    if (!editando() || c.filial <= 0 || c.depto <= 0 || (c.secao == secaoEntrada_ && c.secao != 0))
        return;
    secaoEntrada_ = c.secao;
    if (c.secao > 0) {
        dm_.AbreLocais(c.filial, c.depto, c.secao);
        preencheNivel(dblckLocal, &dm_.adodtslckLocais, "ID_LOCAL", "COD_LOCAL");
    } else {
        preencheNivel(dblckLocal, nullptr, "ID_LOCAL", "COD_LOCAL");
    }
    remontaCodigo();
}

// Nothing hangs below this level, so no list is reloaded and no last value is kept; only the code
// is rebuilt.
void TfrmCentroCustoCompras::LocalExit()
{
    const CentroCusto c = lido();
    if (editando() && c.filial > 0 && c.depto > 0 && c.secao > 0)
        remontaCodigo();
}

// Warns about a taken code as soon as the user leaves the edit, and only for a new row. A blank
// code is not looked up.
void TfrmCentroCustoCompras::CodReduzidoExit()
{
    if (dm_.adodtsCentroCusto.State() != db::DatasetState::Insert)
        return;
    const CentroCusto c = lido();
    if (c.idInformado && CodigoReduzidoEmUso(db_, c.empresa, c.id)) {
        MensagemSistema(S("Código reduzido já está em uso!"), S("I"));
        edtCodReduzido->setFocus();
    }
}

void TfrmCentroCustoCompras::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The template may have refused the insertion, in which case the row and the lists must stay
    // untouched.
    if (dm_.adodtsCentroCusto.State() != db::DatasetState::Insert)
        return;
    dm_.adodtsCentroCusto.FieldByName(S("ATIVO")).SetValue(S("S"));
    filialEntrada_ = deptoEntrada_ = secaoEntrada_ = 0;
    mostraRegistro();
    // Has to come after mostraRegistro, which loads the bound branch list and would undo this. The
    // new row thus starts with no branch chosen.
    dblckFilial->setCurrentIndex(-1);
    // The levels wait for a branch.
    preencheNivel(dblckDepto, nullptr, "ID_DEPTO", "COD_DEPTO");
    preencheNivel(dblckSecao, nullptr, "ID_SECAO", "COD_SECAO");
    preencheNivel(dblckLocal, nullptr, "ID_LOCAL", "COD_LOCAL");
    edtCodReduzido->setFocus();
}

void TfrmCentroCustoCompras::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (!editando())
        return;
    const db::Dataset &c = dm_.adodtsCentroCusto;
    // Seeding the memories with the row's values means that choosing its present department again
    // does not clear its section and local.
    filialEntrada_ = c.FieldByName(S("COD_DIV")).AsInteger();
    deptoEntrada_ = c.FieldByName(S("ID_DEPTO")).AsInteger();
    secaoEntrada_ = c.FieldByName(S("ID_SECAO")).AsInteger();
    abreNiveisDoRegistro();
    mostraRegistro();
}

void TfrmCentroCustoCompras::mostraRecusa(const RecusaCentroCusto &recusa)
{
    MensagemSistema(recusa.mensagem, S("I"));
    // The detail page is brought forward first, because a widget on a hidden tab cannot take the
    // focus. For a level the description list gets it, being the one nivel reads.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    switch (recusa.campo) {
    case CampoCentroCusto::CodReduzido:
        edtCodReduzido->setFocus();
        break;
    case CampoCentroCusto::Filial:
        dblckFilial->setFocus();
        break;
    case CampoCentroCusto::Departamento:
        dblckDepto[0]->setFocus();
        break;
    case CampoCentroCusto::Secao:
        dblckSecao[0]->setFocus();
        break;
    case CampoCentroCusto::Local:
        dblckLocal[0]->setFocus();
        break;
    case CampoCentroCusto::Nenhum:
        break;
    }
}

// Saves through GravaCentroCusto instead of the template's own save, so the return to browsing,
// the grid, the tab and the status text are all handled here.
void TfrmCentroCustoCompras::actSalvarExecute()
{
    if (!editando())
        return;
    db::Dataset &d = dm_.adodtsCentroCusto;
    // Taken before d.Cancel() ends the insert or edit state; it selects both the right required
    // and the kind of write.
    const bool inserindo = d.State() == db::DatasetState::Insert;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db_, db::currentCompany(), user.userCode, S("Compras"), 1, 3,
                      inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    CentroCusto c = lido();
    // A refusal converts to true. Returning here leaves the row in edit with all that was typed,
    // so the user can correct the field and save again.
    if (const RecusaCentroCusto recusa = GravaCentroCusto(db_, c, inserindo)) {
        mostraRecusa(recusa);
        return;
    }
    // GravaCentroCusto does the writing, so the pending row is dropped, not posted. Refresh then
    // reads the stored row and Locate goes back to it by its id.
    d.Cancel();
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(S("Gravado"));
    d.Refresh();
    d.Locate(S("ID_CENTRO_CUSTO"), c.id);
    // Editing had narrowed the lists to one branch and its levels; they are reloaded so that other
    // rows find their entries while browsing.
    abreNiveisDaEmpresa();
    mostraRegistro();
}

// The template leaves the edit first. Only then are the browsing lists restored and the row shown
// again, now with the level lists disabled.
void TfrmCentroCustoCompras::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    abreNiveisDaEmpresa();
    mostraRegistro();
}

void TfrmCentroCustoCompras::actExcluirExecute()
{
    db::Dataset &d = dm_.adodtsCentroCusto;
    if (d.State() != db::DatasetState::Browse || d.IsEmpty())
        return;
    if (!ConfirmacaoSistema(S("Deseja realmente excluir este registro?"), S("S")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db_, db::currentCompany(), user.userCode, S("Compras"), 1, 3,
                      app::Direito::Excluir);
    // The result is the reason for refusing, empty on success. After a refusal the dataset is not
    // refreshed and the row stays where it was.
    const QString recusa = ExcluiCentroCusto(db_, db::currentCompany(),
                                             d.FieldByName(S("ID_CENTRO_CUSTO")).AsInteger());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, S("I"));
        return;
    }
    d.Refresh();
    mostraRegistro();
}

// Returns an empty document when nothing is listed or a row is being edited. Otherwise the
// document is returned whether or not the preview is shown.
report::Document TfrmCentroCustoCompras::actImprimirExecute(bool preview)
{
    db::Dataset &d = dm_.adodtsCentroCusto;
    if (!d.Active() || d.IsEmpty() || editando())
        return {};
    // Runs the grid's current query again with the same parameters, so the report follows the
    // active search. Walking the dataset itself would move the current row and trigger
    // mostraRegistro on each step.
    QSqlQuery q = db_.exec(d.sql(), d.params());
    const db::RowSet rows = db::RowSet::fromQuery(q);
    report::Document documento = ImprimeCentrosCusto(rows, db_.serverDateTime());
    if (preview)
        report::ShowPreview(documento, windowTitle(), this);
    return documento;
}

} // namespace tarvo::purchasing
