/*
 * Runs the register forms for buyers and authorizers on one shared base, where the TipoCadastro
 * value picks the dataset, the code column, the titles and the name length. Two subclasses add
 * their own contact and limit fields and the grid titles. The grid, the binder's editors and the
 * print work on the same dataset, and recarrega() brings the editors back in step after a state
 * change. Saving hands the dataset and the typed password to GravaCadastro, whose refusal becomes
 * a message and a focus move. The base constructor has to finish first, since the subclasses look
 * up its boxes and layouts by position and name.
 */
#include "purchasing/ui/frm_cadastro_compras.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/cadastro_compradores_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

// The captions hold accented letters, which take two bytes each in UTF-8; a Latin-1 conversion
// would show "Código" with two wrong characters for the "ó".
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// pessoas_ is initialised from one of dm_'s datasets, so dm_ has to be declared before it in the
// class: members are initialised in declaration order, whatever the order of this list.
TfrmCadastroCompras::TfrmCadastroCompras(TipoCadastro tipo, db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), tipo_(tipo), db_(db), dm_(db),
      pessoas_(tipo == TipoCadastro::Comprador ? dm_.adodtsComprador : dm_.adodtsAutorizador)
{
    const bool comprador = tipo == TipoCadastro::Comprador;
    setObjectName(comprador ? S("frmComprador") : S("frmAutorizador"));
    setWindowTitle(comprador ? S(":: Compradores ::") : S(":: Autorizadores ::"));
    setRoutine(S("Compras"), 1, comprador ? 1 : 2);
    setDataset(&pessoas_);
    ckbSYSAbreDataSetFormShow->setChecked(true);
    rdbOpc1->setText(S("Código"));
    rdbOpc2->setText(S("Nome"));
    rdbOpc3->setVisible(false);
    rdbOpc2->setChecked(true);
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2})
        connect(opcao, &QRadioButton::clicked, this, [this] { edtTxtPesquisa->setFocus(); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });
    // The filter sees a key press before the line edit does, which lets eventFilter() drop
    // characters the chosen search option does not take.
    edtTxtPesquisa->installEventFilter(this);

    // Created before the fields because texto() and numero() bind through it, also when the
    // subclass constructors call them.
    binder_ = new ui::DatasetEditorBinder(pessoas_, this);
    auto *pagina = new QVBoxLayout(tbsDetalhe);
    QFormLayout *principal = grupo(comprador ? S("Comprador") : S("Autorizador"), "grbPrincipal");
    edtCodigo = new QLineEdit(tbsDetalhe);
    edtCodigo->setObjectName(S("edtCodigo"));
    principal->addRow(S("Código"), edtCodigo);
    binder_->bindDisplay(edtCodigo, colunaCodigoCadastro(tipo));
    ckbAtivo = new QCheckBox(S("Ativo"), tbsDetalhe);
    ckbAtivo->setObjectName(S("ckbAtivo"));
    principal->addRow(QString(), ckbAtivo);
    binder_->bindCheck(ckbAtivo, S("ATIVO"));
    edtNome = texto(principal, "edtNome", "NOME", S("Nome"), comprador ? 50 : 60, true);
    dblckUsuario = new QComboBox(tbsDetalhe);
    dblckUsuario->setObjectName(S("dblckUsuario"));
    dblckUsuario->setMinimumWidth(260);
    principal->addRow(S("Usuário"), dblckUsuario);
    binder_->bindCombo(dblckUsuario, S("COD_USER"));
    // The password is not bound to a dataset field. recarrega() empties it and actSalvarExecute()
    // passes its text to the save separately.
    edtSenha = new QLineEdit(tbsDetalhe);
    edtSenha->setObjectName(S("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setMaxLength(30);
    principal->addRow(S("Senha"), edtSenha);
    // Passwords are upper case: the letters turn as they are typed.
    connect(edtSenha, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText() moves the cursor to the end, so the position is kept and put back. Typing x
        // after the a of "abc" gives "AXBC" with the cursor still at 2. setText() does not emit
        // textEdited, so this handler does not call itself.
        const int cursor = edtSenha->cursorPosition();
        edtSenha->setText(text.toUpper());
        edtSenha->setCursorPosition(cursor);
    });
    // This row has to stay the first item of the page layout: both subclass constructors fetch it
    // with itemAt(0) and add their boxes to its right.
    auto *layoutGrupos = new QHBoxLayout;
    pagina->addLayout(layoutGrupos);
    layoutGrupos->addWidget(principal->parentWidget());
    pagina->addStretch(1);

    actImprimir = new QAction(S("Imprimir"), this);
    actImprimir->setObjectName(S("actImprimir"));
    tlbPrincipal->addAction(actImprimir);
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    // Saving replaces the template's own step, while the other four handlers call the template's
    // method and then reload the editors.
    rebindAction(actNovo, &TfrmCadastroCompras::actNovoExecute);
    rebindAction(actAlterar, &TfrmCadastroCompras::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCadastroCompras::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCadastroCompras::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCadastroCompras::actExcluirExecute);
    // Runs at each opening of the dataset and reads colunas_ at that moment, so the subclass can
    // set the titles after this constructor ends. A field missing from the list stays hidden: the
    // buyer's grid leaves out COD_USER, the authorizer's shows it.
    pessoas_.AfterOpen = [this](db::Dataset &rows) {
        for (int n = 0; n < rows.FieldCount(); ++n) {
            db::Field &field = rows.Fields(n);
            field.SetVisible(false);
            for (const auto &[nome, titulo] : colunas_)
                if (nome == field.FieldName()) {
                    field.SetDisplayLabel(titulo);
                    field.SetVisible(true);
                }
        }
    };
}

TfrmCadastroCompras::~TfrmCadastroCompras()
{
    // The hook captures this form, and the template's destructor runs after the members declared
    // here are gone. Both links are cut while the dataset and the form are still whole.
    pessoas_.AfterOpen = nullptr;
    setDataset(nullptr);
}

// Returns the form layout, not the box. The box is in no layout yet, so the caller places it
// through parentWidget().
QFormLayout *TfrmCadastroCompras::grupo(const QString &titulo, const char *nome)
{
    auto *box = new QGroupBox(titulo, tbsDetalhe);
    box->setObjectName(QLatin1String(nome));
    auto *form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

QLineEdit *TfrmCadastroCompras::texto(QFormLayout *form, const char *nome, const char *campo,
                                      const QString &rotulo, int tamanho, bool maiusculas)
{
    auto *edit = new QLineEdit(tbsDetalhe);
    edit->setObjectName(QLatin1String(nome));
    edit->setMaxLength(tamanho);
    // The width is half an M per character, counting at most 40 characters: a 30-character field
    // gets 15 M widths, while 50 and 80 both get 20. The maximum length keeps the full size.
    edit->setMinimumWidth(qMin(tamanho, 40) * edit->fontMetrics().horizontalAdvance(u'M') / 2);
    form->addRow(rotulo, edit);
    binder_->bindText(edit, QLatin1String(campo), maiusculas);
    return edit;
}

QLineEdit *TfrmCadastroCompras::numero(QFormLayout *form, const char *nome, const char *campo,
                                       const QString &rotulo)
{
    auto *edit = new QLineEdit(tbsDetalhe);
    edit->setObjectName(QLatin1String(nome));
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumWidth(120);
    form->addRow(rotulo, edit);
    binder_->bindNumber(edit, QLatin1String(campo), 2);
    return edit;
}

// Only stores the list; titles and visibility change when the dataset next opens.
void TfrmCadastroCompras::rotulaGrade(const QList<QPair<QString, QString>> &colunas)
{
    colunas_ = colunas;
}

void TfrmCadastroCompras::preencheUsuarios()
{
    dm_.AbreUsuarios();
    // The selection is kept by user code, not by index, because the refilled list may have another
    // order or length. No earlier choice, or a user no longer listed, ends at -1; without that
    // call the first item added to an empty combo would become the selection.
    const QVariant atual = dblckUsuario->currentData();
    // Signals are blocked so that emptying and refilling the list does not reach connected slots
    // as a change of user.
    dblckUsuario->blockSignals(true);
    dblckUsuario->clear();
    db::Dataset &u = dm_.adodtsLckUsuario;
    for (u.First(); !u.Eof(); u.Next())
        dblckUsuario->addItem(u.FieldByName(S("NOME")).AsString(),
                              u.FieldByName(S("COD_USER")).AsInteger());
    dblckUsuario->setCurrentIndex(atual.isValid() ? dblckUsuario->findData(atual) : -1);
    dblckUsuario->blockSignals(false);
}

void TfrmCadastroCompras::FormShow()
{
    // The user list is filled before the binder loads the row, because the combo can show a
    // COD_USER only if the item is already there.
    preencheUsuarios();
    // The first opening lists the company's rows (the module's SQL is scoped to it).
    ui::TfrmTempManut::FormShow();
    binder_->load();
    binder_->updateEditable();
}

void TfrmCadastroCompras::Pesquisar()
{
    const bool codigo = rdbOpc1->isChecked();
    // The code is cast to text so that it can be matched in part and compared with what was typed.
    // Searching 12 by similarity also finds 312.
    const QString coluna =
        codigo ? S("CAST(%1 AS VARCHAR(20))").arg(colunaCodigoCadastro(tipo_)) : S("NOME");
    // The typed text travels as a query parameter in both branches; only the column expression is
    // joined into the SQL.
    const QString texto = edtTxtPesquisa->text();
    if (ckbPorSemelhanca->isChecked())
        dm_.SelecionaPessoas(pessoas_, S(" AND ") + coluna + db::likeOperator(),
                             {db::likeContains(texto)});
    else
        dm_.SelecionaPessoas(pessoas_, S(" AND ") + coluna + S(" = ?"), {texto});
}

void TfrmCadastroCompras::ckbTodosRegistrosClick()
{
    // The template's handler runs first, then the search options are locked while everything is
    // listed. Clearing the box starts no query in this method.
    TfrmTempManut::ckbTodosRegistrosClick();
    const bool todos = ckbTodosRegistros->isChecked();
    rdbOpc1->setEnabled(!todos);
    rdbOpc2->setEnabled(!todos);
    if (todos)
        dm_.SelecionaPessoas(pessoas_, QString(), {});
}

// A search by name takes whatever is typed. By code, "7" and "%" are accepted and "a" is refused.
bool TfrmCadastroCompras::edtTxtPesquisaKeyPress(QChar key) const
{
    if (!rdbOpc1->isChecked())
        return true;
    return key.isDigit() || key == QLatin1Char('\b') || key == QLatin1Char('%');
}

bool TfrmCadastroCompras::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTxtPesquisa && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Arrows give no text and control keys give unprintable characters, so both go on to the
        // line edit. Returning true swallows a refused character.
        if (!text.isEmpty() && text.at(0).isPrint() && !edtTxtPesquisaKeyPress(text.at(0)))
            return true;
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

QWidget *TfrmCadastroCompras::controlForField(const QString &fieldName) const
{
    if (QWidget *w = binder_->editor(fieldName))
        return w;
    return ui::TfrmTempManut::controlForField(fieldName);
}

void TfrmCadastroCompras::recarrega()
{
    binder_->load();
    binder_->updateEditable();
    // Emptied at each reload so that a password typed for one row cannot be saved with another.
    // The box is enabled only while editing, and printing only while not, matching the check in
    // actImprimirExecute().
    edtSenha->clear();
    edtSenha->setEnabled(binder_->editing());
    actImprimir->setEnabled(!binder_->editing());
}

report::Document TfrmCadastroCompras::actImprimirExecute(bool preview)
{
    // A closed or empty list gives an empty document, and so does a row being edited, since the
    // loop below moves through the dataset.
    if (!pessoas_.Active() || pessoas_.IsEmpty() || binder_->editing())
        return {};
    db::RowSet rows;
    // Hidden fields go to the report too. Names and values are gathered in the same field order,
    // so position i in a row belongs to column i.
    for (int i = 0; i < pessoas_.FieldCount(); ++i)
        rows.columns << pessoas_.Fields(i).FieldName().toUpper();
    // The loop ends past the last row; the bookmark returns the user to the row that was selected.
    const db::Bookmark marca = pessoas_.GetBookmark();
    for (pessoas_.First(); !pessoas_.Eof(); pessoas_.Next()) {
        QVariantList row;
        for (int i = 0; i < pessoas_.FieldCount(); ++i)
            row << pessoas_.Fields(i).Value();
        rows.rows << row;
    }
    pessoas_.GotoBookmark(marca);
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    report::Document documento =
        ImprimeListaCadastro(tipo_, rows,
                             empresa.tradeName.isEmpty() ? empresa.corporateName : empresa.tradeName,
                             db_.serverDateTime());
    if (preview)
        report::ShowPreview(documento, TituloCadastro(tipo_), this);
    return documento;
}

void TfrmCadastroCompras::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The template may leave the dataset out of insert state, and then there is no new row to
    // fill.
    if (pessoas_.State() != db::DatasetState::Insert)
        return;
    // Set before the reload so that the check box shows the new row as active. The user combo is
    // cleared after it, so that the choice starts empty.
    pessoas_.FieldByName(S("ATIVO")).SetValue(S("S"));
    recarrega();
    dblckUsuario->setCurrentIndex(-1);
    edtNome->setFocus();
}

void TfrmCadastroCompras::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    // An empty password at saving keeps the stored credential.
    recarrega();
}

void TfrmCadastroCompras::mostraRecusa(const RecusaCadastro &recusa)
{
    MensagemSistema(recusa.mensagem, S("I"));
    // The detail tab comes to the front first, as a control on a hidden page cannot show the
    // focus.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    QWidget *control = nullptr;
    switch (recusa.campo) {
    case CampoCadastro::Nome:
        control = edtNome;
        break;
    case CampoCadastro::Usuario:
        control = dblckUsuario;
        break;
    case CampoCadastro::Senha:
        control = edtSenha;
        break;
    case CampoCadastro::AlcadaPedido:
        // The limit editors are not kept as members, so they are looked up by field name. The
        // lookup can give null, and CampoCadastro::Nenhum names no control; in both cases just the
        // message is shown.
        control = binder_->editor(S("ALCADA_PEDIDO"));
        break;
    case CampoCadastro::AlcadaMes:
        control = binder_->editor(S("ALCADA_POR_MES"));
        break;
    case CampoCadastro::Nenhum:
        break;
    }
    if (control)
        control->setFocus();
}

void TfrmCadastroCompras::actSalvarExecute()
{
    if (pessoas_.State() != db::DatasetState::Insert && pessoas_.State() != db::DatasetState::Edit)
        return;
    // A refusal returns before the browse mode is set, so the typed values stay in the editors for
    // correction.
    const RecusaCadastro recusa =
        GravaCadastro(db_, tipo_, pessoas_, edtSenha->text(), db::currentCompany());
    if (recusa) {
        mostraRecusa(recusa);
        return;
    }
    // The code is taken before Refresh(), which reloads the rows, and Locate() then uses it to
    // return to the saved one.
    const QVariant codigo = pessoas_.FieldByName(colunaCodigoCadastro(tipo_)).Value();
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(S("Gravado"));
    pessoas_.Refresh();
    pessoas_.Locate(colunaCodigoCadastro(tipo_), codigo);
    recarrega();
    // One's own row takes effect at once.
    if (receipt::Tdm_compras2 *programa = receipt::dm_compras2()) {
        // The check is repeated for the signed-in user, not for the row just saved, and is skipped
        // when there is no dm_compras2 module.
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        if (tipo_ == TipoCadastro::Comprador)
            programa->VerificaComprador(user.companyCode, user.userCode);
        else
            programa->VerificaAutorizador(user.companyCode, user.userCode);
    }
}

void TfrmCadastroCompras::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    recarrega();
}

void TfrmCadastroCompras::actExcluirExecute()
{
    if (pessoas_.State() != db::DatasetState::Browse)
        return;
    // An authorizer in use is not deleted: a non-empty text from VerificaUsoAutorizador is the
    // reason shown, and the template's deletion is not reached. Buyers go straight to that
    // deletion.
    if (tipo_ == TipoCadastro::Autorizador && pessoas_.Active() && !pessoas_.IsEmpty()) {
        const QString uso = VerificaUsoAutorizador(
            db_, db::currentCompany(), pessoas_.FieldByName(S("COD_AUTORIZ")).AsInteger());
        if (!uso.isEmpty()) {
            MensagemSistema(uso, S("I"));
            return;
        }
    }
    ui::TfrmTempManut::actExcluirExecute();
    recarrega();
}

TfrmComprador::TfrmComprador(db::Database &db, QWidget *parent)
    : TfrmCadastroCompras(TipoCadastro::Comprador, db, parent)
{
    auto *pagina = static_cast<QVBoxLayout *>(tbsDetalhe->layout());
    // Item 0 is the row the base constructor added, already holding the main box. Contact and
    // limits are stacked in one column to its right.
    auto *linha = static_cast<QHBoxLayout *>(pagina->itemAt(0)->layout());
    QFormLayout *contato = grupo(S("Contato"), "grbContato");
    texto(contato, "edtDivisao", "DIVISAO_COMPRA", S("Divisão"), 50, true);
    texto(contato, "edtTelefone", "TELEFONE", S("Telefone"), 30, true);
    texto(contato, "edtRamal", "RAMAL", S("Ramal"), 30, true);
    // The last argument is false so that the address keeps its case, unlike the other contact
    // fields.
    texto(contato, "edtEmail", "EMAIL", S("Email"), 80, false);
    QFormLayout *alcadas = grupo(S("Alçadas"), "grbAlcadas");
    numero(alcadas, "edtAlcadaPedido", "ALCADA_PEDIDO", S("Por Pedido"));
    numero(alcadas, "edtAlcadaMes", "ALCADA_POR_MES", S("Por Mês"));
    auto *direita = new QVBoxLayout;
    direita->addWidget(contato->parentWidget());
    direita->addWidget(alcadas->parentWidget());
    linha->addLayout(direita);
    rotulaGrade({{S("COD_COMPRADOR"), S("Cód. Comprador")},
                 {S("NOME"), S("Nome")},
                 {S("DIVISAO_COMPRA"), S("Divisão de Compras")},
                 {S("TELEFONE"), S("Telefone")},
                 {S("RAMAL"), S("Ramal")},
                 {S("EMAIL"), S("E-mail")},
                 {S("ALCADA_PEDIDO"), S("Alçada por Pedido")},
                 {S("ALCADA_POR_MES"), S("Alçada por Mês")}});
}

TfrmAutorizador::TfrmAutorizador(db::Database &db, QWidget *parent)
    : TfrmCadastroCompras(TipoCadastro::Autorizador, db, parent)
{
    // The main box is found by the object name given in the base constructor, so the two names
    // must stay equal. The approval limit then lands in that box, below the password.
    auto *principal =
        static_cast<QFormLayout *>(findChild<QGroupBox *>(S("grbPrincipal"))->layout());
    numero(principal, "edtAlcadaAprov", "ALCADA_APROV_PED", S("Alçada Aprov. Pedido"));
    auto *pagina = static_cast<QVBoxLayout *>(tbsDetalhe->layout());
    auto *linha = static_cast<QHBoxLayout *>(pagina->itemAt(0)->layout());
    QFormLayout *contato = grupo(S("Contato"), "grbContato");
    texto(contato, "edtCargo", "CARGO", S("Cargo"), 50, true);
    texto(contato, "edtEmail", "EMAIL", S("E-Mail"), 80, false);
    texto(contato, "edtTelefone", "TELEFONE", S("Telefone"), 30, true);
    texto(contato, "edtRamal", "RAMAL", S("Ramal"), 30, true);
    linha->addWidget(contato->parentWidget());
    rotulaGrade({{S("COD_AUTORIZ"), S("Cód. Autorizador")},
                 {S("NOME"), S("Nome")},
                 {S("COD_USER"), S("Cód. Usuário")},
                 {S("CARGO"), S("Cargo")},
                 {S("TELEFONE"), S("Telefone")},
                 {S("RAMAL"), S("Ramal")},
                 {S("EMAIL"), S("E-mail")},
                 {S("ALCADA_APROV_PED"), S("Alçada Aprov. Pedido")}});
}

} // namespace tarvo::purchasing
