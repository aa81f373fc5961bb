/*
 * Lists sales goals by seller or by class and edits one of them at a time. The editors of the
 * detail page are not bound to the dataset: altering copies the row into them, and saving collects
 * them into a value that GravaMetaVendaDanone writes. The dataset's insert or edit state only
 * marks that an edit is open, and voltaLista cancels it and runs the search again after each
 * write. anterior_ carries the key the row had when the edit began, and movendoFoco_ silences the
 * field checks while the window moves the focus itself.
 */
#include "integrations/ui/frm_meta_venda_danone.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

int usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

// The statement has to return the code first and the text second, and take the company as its
// single positional parameter.
void preenche(QComboBox *combo, db::Database &db, const QString &sql)
{
    combo->clear();
    // A blank first item with code 0 stands for "nothing chosen". It is also the item escolhe
    // falls back to and the one a new goal starts with.
    combo->addItem(QString(), 0);
    QSqlQuery q = db.exec(sql, {db::currentCompany()});
    while (q.next())
        combo->addItem(q.value(1).toString(), q.value(0).toInt());
}

// findData gives -1 for a code that is not in the list, for example a seller no longer registered;
// the combo then shows the blank item at index 0.
void escolhe(QComboBox *combo, int codigo)
{
    const int i = combo->findData(codigo);
    combo->setCurrentIndex(i < 0 ? 0 : i);
}

} // namespace

TfrmMetaVendaDanone::TfrmMetaVendaDanone(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsMetas(&db), db_(db)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frmMetaVendaDanone"_s);
    setWindowTitle(Caption());
    setRoutine(u"Vendas"_s, 13, 7);
    rdbOpc1->setText(u"Vendedor"_s);
    rdbOpc2->setText(u"Classe"_s);
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    // clicked fires on a user's click and not on setChecked, so the default chosen above starts no
    // search while the window is still being built.
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2})
        connect(opcao, &QRadioButton::clicked, this, [this] { guardedCall([this] { Lista(); }); });
    // Removes the template's handler so that the one below can run the template's step and then
    // the search. It has to come before the connect, because it drops every connection from this
    // signal to the window.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        guardedCall([this] {
            ckbTodosRegistrosClick();
            Lista();
        });
    });
    // Gives the dataset a statement and parameters before it is attached to the window; Lista
    // replaces both at each search.
    const ConsultaMetasDanone base = PesquisaMetasDanone(db::currentCompany(), true, {}, false);
    adodtsMetas.setSql(base.sql);
    adodtsMetas.setParams(base.params);
    setDataset(&adodtsMetas);
    // The grid shows names only, but COD_VEND and COD_CLASSE must stay in the query: altering,
    // deleting and the return to a saved row all read them.
    model()->setColumns({{u"NOME"_s, u"Vendedor"_s},
                         {u"DESCRICAO"_s, u"Classe"_s},
                         {u"META_QTD"_s, u"Meta (Qtd)"_s},
                         {u"META_VLR"_s, u"Meta (Vlr)"_s}});
    montaDetalhe();
    rebindAction(actNovo, &TfrmMetaVendaDanone::actNovoExecute);
    rebindAction(actAlterar, &TfrmMetaVendaDanone::actAlterarExecute);
    rebindAction(actSalvar, &TfrmMetaVendaDanone::actSalvarExecute);
    rebindAction(actExcluir, &TfrmMetaVendaDanone::actExcluirExecute);
}

TfrmMetaVendaDanone::~TfrmMetaVendaDanone()
{
    // adodtsMetas is destroyed before the template's part of the window, so the grid lets go of
    // the model first and cannot read from a dataset that is gone.
    dbGridMain->setModel(nullptr);
}

QString TfrmMetaVendaDanone::Caption()
{
    return u"::Meta de Vendas (Danone)::"_s;
}

void TfrmMetaVendaDanone::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *grade = new QGridLayout;
    cbbVendedor = new QComboBox(tbsDetalhe);
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cbbClasse = new QComboBox(tbsDetalhe);
    cbbClasse->setObjectName(u"cbbClasse"_s);
    for (QComboBox *c : {cbbVendedor, cbbClasse})
        c->setMinimumWidth(320);
    grade->addWidget(new QLabel(u"Vendedor"_s, tbsDetalhe), 0, 0);
    grade->addWidget(cbbVendedor, 0, 1);
    grade->addWidget(new QLabel(u"Classe"_s, tbsDetalhe), 1, 0);
    grade->addWidget(cbbClasse, 1, 1);
    grade->setColumnStretch(2, 1);
    layout->addLayout(grade);
    auto *metas = new QGroupBox(u"Metas"_s, tbsDetalhe);
    auto *g = new QGridLayout(metas);
    edtQtd = new QLineEdit(metas);
    edtQtd->setObjectName(u"edtQtd"_s);
    edtValor = new QLineEdit(metas);
    edtValor->setObjectName(u"edtValor"_s);
    g->addWidget(new QLabel(u"Qtd"_s, metas), 0, 0);
    g->addWidget(edtQtd, 0, 1);
    g->addWidget(new QLabel(u"Valor"_s, metas), 1, 0);
    g->addWidget(edtValor, 1, 1);
    for (const auto &[edit, nome] :
         {std::pair{edtQtd, u"Qtd"_s}, std::pair{edtValor, u"Valor"_s}}) {
        // Each handler captures its own copy of the name, since the pairs exist only while the
        // loop runs.
        const QString campo = nome;
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(140);
        connect(edit, &QLineEdit::editingFinished, this,
                [this, campo] { guardedCall([this, campo] { confereCampo(campo); }); });
    }
    auto *linhaMetas = new QHBoxLayout;
    linhaMetas->addWidget(metas);
    linhaMetas->addStretch(1);
    layout->addLayout(linhaMetas);
    layout->addStretch(1);
}

void TfrmMetaVendaDanone::carregaListas()
{
    preenche(cbbVendedor, db_,
             u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ? ORDER BY NOME"_s);
    preenche(cbbClasse, db_,
             u"SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ? ORDER BY"
             " DESCRICAO"_s);
}

// Besides guarding the save and the field checks, this tells the new and alter actions whether the
// template really opened an edit.
bool TfrmMetaVendaDanone::editando() const
{
    return adodtsMetas.State() == db::DatasetState::Insert ||
           adodtsMetas.State() == db::DatasetState::Edit;
}

void TfrmMetaVendaDanone::FormShow()
{
    TfrmTempManut::FormShow();
    // The combos are filled at each show, and before any edit can begin, as altering has to find
    // the row's codes in them.
    carregaListas();
    Lista();
}

// Reads the options at the moment of the call. With "all records" ticked the typed text is ignored
// and an empty one is passed. If the search fails, the message is shown and the dataset may remain
// closed, which is why altering and deleting test Active first.
void TfrmMetaVendaDanone::Lista()
{
    const ConsultaMetasDanone c =
        PesquisaMetasDanone(db::currentCompany(), rdbOpc1->isChecked(),
                            ckbTodosRegistros->isChecked() ? QString()
                                                           : edtTxtPesquisa->text().trimmed(),
                            ckbPorSemelhanca->isChecked());
    try {
        adodtsMetas.Close();
        adodtsMetas.setSql(c.sql);
        adodtsMetas.setParams(c.params);
        adodtsMetas.Open();
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao pesquisar Metas!\nMsg.Original: "_s + e.message(), u"E"_s);
    }
}

void TfrmMetaVendaDanone::actNovoExecute()
{
    {
        // The template's action may move the focus out of "Qtd" or "Valor", which would emit
        // editingFinished and start a check. The inner block ends the guard as soon as the action
        // returns.
        const QScopedValueRollback guarda(movendoFoco_, true);
        TfrmTempManut::actNovoExecute();
    }
    if (!editando())
        return;
    // No previous key tells GravaMetaVendaDanone that the goal does not replace a listed one.
    anterior_.reset();
    cbbVendedor->setCurrentIndex(0);
    cbbClasse->setCurrentIndex(0);
    edtQtd->clear();
    edtValor->clear();
    focaCampo(u"Vendedor"_s);
}

void TfrmMetaVendaDanone::actAlterarExecute()
{
    if (!adodtsMetas.Active() || adodtsMetas.IsEmpty())
        return;
    const ChaveMetaDanone chave{adodtsMetas.FieldByName(u"COD_VEND"_s).Value().toInt(),
                                adodtsMetas.FieldByName(u"COD_CLASSE"_s).Value().toInt()};
    const double qtd = adodtsMetas.FieldByName(u"META_QTD"_s).Value().toDouble();
    const double vlr = adodtsMetas.FieldByName(u"META_VLR"_s).Value().toDouble();
    {
        const QScopedValueRollback guarda(movendoFoco_, true);
        TfrmTempManut::actAlterarExecute();
    }
    if (!editando())
        return;
    // The key is kept apart because both combos can be changed before saving. If the row of seller
    // 3 and class 7 is moved to class 8, the save passes 3 and 8 as the goal and 3 and 7 as the
    // previous key.
    anterior_ = chave;
    escolhe(cbbVendedor, chave.vendedor);
    escolhe(cbbClasse, chave.classe);
    edtQtd->setText(formatFloat(qtd, 2));
    edtValor->setText(formatFloat(vlr, 2));
    focaCampo(u"Vendedor"_s);
}

std::optional<double> TfrmMetaVendaDanone::valorDigitado(QLineEdit *edit) const
{
    // A blank field is "not given"; a text that is no number raises the conversion error.
    if (edit->text().trimmed().isEmpty())
        return std::nullopt;
    return TextoParaValor(edit->text());
}

void TfrmMetaVendaDanone::focaCampo(const QString &campo)
{
    // Taking the focus from "Qtd" or "Valor" emits editingFinished; without the guard a refusal
    // could set off another check and a second message. Names other than the three tested go to
    // the seller.
    const QScopedValueRollback guarda(movendoFoco_, true);
    if (campo == u"Classe")
        cbbClasse->setFocus();
    else if (campo == u"Qtd")
        edtQtd->setFocus();
    else if (campo == u"Valor")
        edtValor->setFocus();
    else
        cbbVendedor->setFocus();
}

void TfrmMetaVendaDanone::confereCampo(const QString &campo)
{
    // editingFinished also arrives when the fields are left outside an edit, and then there is
    // nothing to check.
    if (!editando() || movendoFoco_)
        return;
    const auto recusa =
        ConfereValorMetaDanone(campo, valorDigitado(campo == u"Qtd" ? edtQtd : edtValor));
    if (!recusa)
        return;
    MensagemSistema(recusa->mensagem, u"I"_s);
    focaCampo(campo);
}

void TfrmMetaVendaDanone::actSalvarExecute()
{
    if (!editando())
        return;
    // A combo left blank gives code 0. valorDigitado raises on a text that is no number, so in
    // that case the write below is never reached.
    const MetaVendaDanone meta{cbbVendedor->currentData().toInt(),
                               cbbClasse->currentData().toInt(), valorDigitado(edtQtd),
                               valorDigitado(edtValor)};
    const auto recusa = GravaMetaVendaDanone(db_, db::currentCompany(), usuarioAtual(), meta,
                                             anterior_);
    // A refusal keeps the edit and the typed values as they are, so the user can correct the field
    // that now has the focus.
    if (recusa) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        focaCampo(recusa->campo);
        return;
    }
    voltaLista(ChaveMetaDanone{meta.vendedor, meta.classe});
    setStatus(u"Gravado"_s);
}

void TfrmMetaVendaDanone::actExcluirExecute()
{
    if (!browseMode() || !adodtsMetas.Active() || adodtsMetas.IsEmpty())
        return;
    // The key is read before the question and passed by value, so the deletion does not depend on
    // where the grid stands afterwards.
    const ChaveMetaDanone chave{adodtsMetas.FieldByName(u"COD_VEND"_s).Value().toInt(),
                                adodtsMetas.FieldByName(u"COD_CLASSE"_s).Value().toInt()};
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s)) {
        setStatus(u"Cancelado"_s);
        return;
    }
    ExcluiMetaVendaDanone(db_, db::currentCompany(), usuarioAtual(), chave);
    voltaLista(std::nullopt);
    setStatus(u"Excluido"_s);
}

void TfrmMetaVendaDanone::voltaLista(const std::optional<ChaveMetaDanone> &chave)
{
    // The goal was written by its own statement, not by the dataset, so the open insert or edit is
    // discarded here, before Lista closes and reopens the query.
    if (adodtsMetas.State() != db::DatasetState::Browse)
        adodtsMetas.Cancel();
    anterior_.reset();
    Lista();
    // Finds the saved row again by both codes. The search still applies, so a goal that does not
    // match it will not be in the list.
    if (chave)
        adodtsMetas.Locate(u"COD_VEND;COD_CLASSE"_s, {chave->vendedor, chave->classe});
    // With its signals blocked the page control changes page without telling its listeners; the
    // browse mode and the grid are then set explicitly.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
}

} // namespace tarvo::integrations
