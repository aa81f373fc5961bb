/*
 * Edits one database row through four text boxes on two tabs. The constructor builds the tabs,
 * prepares the query and binds the boxes to their fields, and FormShow opens the dataset and loads
 * the boxes. The action handlers wrap the template's own handlers, adding the checks, the company
 * code and the error messages. Saving, cancelling and deleting can change whether the row exists,
 * so these three finish by recomputing which buttons are visible.
 */
#include "barcode/ui/frm_param_leitura_gs1_128.h"

#include "barcode/codebar_menu.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// The two line edits are handed back through references to pointers, so one routine fills the
// receiving members and the dispatch members. The order of the calls fixes the tab indexes:
// receiving becomes 0 and dispatch 1, and actSalvarExecute passes those same numbers to recusa.
QWidget *abaParametros(QTabWidget *abas, const QString &titulo, QLineEdit *&prefixo,
                       QLineEdit *&substituto, const QString &nomePrefixo,
                       const QString &nomeSubstituto)
{
    auto *aba = new QWidget(abas);
    auto *grade = new QGridLayout(aba);
    grade->addWidget(new QLabel(u"Prefixo Identificador\nPadrão GS1 128"_s, aba), 0, 0);
    prefixo = new QLineEdit(aba);
    prefixo->setObjectName(nomePrefixo);
    prefixo->setMaxLength(10);
    prefixo->setMinimumWidth(120);
    grade->addWidget(prefixo, 0, 1);
    grade->addWidget(new QLabel(u"Caracter Substituto\nASCII 29 <GS>"_s, aba), 1, 0);
    substituto = new QLineEdit(aba);
    substituto->setObjectName(nomeSubstituto);
    // Two characters may be typed so that the save can say only one is taken.
    substituto->setMaxLength(2);
    substituto->setMaximumWidth(40);
    grade->addWidget(substituto, 1, 1);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(2, 1);
    abas->addTab(aba, titulo);
    return aba;
}

} // namespace

TfrmParamLeituraGS1_128::TfrmParamLeituraGS1_128(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmParamLeituraGS1_128"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaCodeBar(), 1, 5);
    edtUniqueTable->setText(u"LG_PARAMS_LEITURA_GS1_128"_s);
    // The current company's row only: another company keeps its own prefix.
    dados_.setSql(u"SELECT COD_EMP, RECEB_PREFIX_IDENTIF_GS1_128, RECEB_SUBSTITUI_GSASCII29,"
                  " SAIDA_PREFIX_IDENTIF_GS1_128, SAIDA_SUBSTITUI_GSASCII29 FROM"
                  " LG_PARAMS_LEITURA_GS1_128 WHERE COD_EMP = :COD_EMP"_s);
    // The company is read once, here, so closing and reopening the dataset keeps using the company
    // that was current when the window was built.
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    dados_.setUpdateTable(u"LG_PARAMS_LEITURA_GS1_128"_s);
    setDataset(&dados_);
    pnlPesquisa->hide();

    auto *layout = new QVBoxLayout(tbsDetalhe);
    pgcParametros = new QTabWidget(tbsDetalhe);
    pgcParametros->setObjectName(u"pgcParametros"_s);
    abaParametros(pgcParametros, u".. Recebimento .."_s, dbeRecebPrefixo, dbeRecebSubstituto,
                  u"dbeRecebPrefixo"_s, u"dbeRecebSubstituto"_s);
    abaParametros(pgcParametros, u".. Saída .."_s, dbeSaidaPrefixo, dbeSaidaSubstituto,
                  u"dbeSaidaPrefixo"_s, u"dbeSaidaSubstituto"_s);
    layout->addWidget(pgcParametros);
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindText(dbeRecebPrefixo, u"RECEB_PREFIX_IDENTIF_GS1_128"_s);
    binder_->bindText(dbeRecebSubstituto, u"RECEB_SUBSTITUI_GSASCII29"_s);
    binder_->bindText(dbeSaidaPrefixo, u"SAIDA_PREFIX_IDENTIF_GS1_128"_s);
    binder_->bindText(dbeSaidaSubstituto, u"SAIDA_SUBSTITUI_GSASCII29"_s);

    // These actions run this class's handlers, which call the template's versions themselves.
    // Alterar is not rebound here.
    rebindAction(actNovo, &TfrmParamLeituraGS1_128::actNovoExecute);
    rebindAction(actSalvar, &TfrmParamLeituraGS1_128::actSalvarExecute);
    rebindAction(actCancelar, &TfrmParamLeituraGS1_128::actCancelarExecute);
    rebindAction(actExcluir, &TfrmParamLeituraGS1_128::actExcluirExecute);
}

TfrmParamLeituraGS1_128::~TfrmParamLeituraGS1_128()
{
    // dados_ is a member of this class and is destroyed before the template part of the object.
    // The template has to let go of the pointer while the dataset still exists.
    setDataset(nullptr);
}

QString TfrmParamLeituraGS1_128::Caption()
{
    return u":: Parâmetors Leitura GS1 128 ::"_s;
}

void TfrmParamLeituraGS1_128::FormShow()
{
    if (!dados_.Active())
        dados_.Open();
    // The titles can be set only once the dataset is open and its fields can be found by name.
    // They are set before the template's FormShow, so that whatever it does with the fields finds
    // them ready.
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"RECEB_PREFIX_IDENTIF_GS1_128", u"Rec. Prefix. ID. GS1 128"},
                   {u"RECEB_SUBSTITUI_GSASCII29", u"Rec. Sub. ASCII 29"},
                   {u"SAIDA_PREFIX_IDENTIF_GS1_128", u"Saída Prefix. ID. GS1 128"},
                   {u"SAIDA_SUBSTITUI_GSASCII29", u"Saída Sub. ASCII 29"}};
    for (const auto &t : titulos)
        dados_.FieldByName(QString::fromUtf16(t.campo))
            .SetDisplayLabel(QString::fromUtf16(t.titulo));
    // The company code is not for the user to type; actSalvarExecute fills it in on an insert.
    if (db::Field *emp = dados_.FindField(u"COD_EMP"_s))
        emp->SetVisible(false);
    ui::TfrmTempManut::FormShow();
    binder_->load();
    atualizaBotoes();
}

void TfrmParamLeituraGS1_128::atualizaBotoes()
{
    // A closed dataset counts as having no row, and the order of the test keeps IsEmpty from being
    // asked of a closed one.
    const bool semLinha = !dados_.Active() || dados_.IsEmpty();
    actNovo->setVisible(semLinha);
    actExcluir->setVisible(semLinha);
}

bool TfrmParamLeituraGS1_128::recusa(const QString &mensagem, int aba, QLineEdit *foco)
{
    MensagemSistema(mensagem, u"I"_s);
    // The tab comes to the front before the focus is set, because an edit on a hidden page cannot
    // take the keyboard focus at once.
    pgcParametros->setCurrentIndex(aba);
    foco->setFocus();
    return false;
}

void TfrmParamLeituraGS1_128::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The focus moves only if the template really entered the insert state.
    if (dados_.State() == db::DatasetState::Insert)
        dbeRecebPrefixo->setFocus();
}

void TfrmParamLeituraGS1_128::actSalvarExecute()
{
    // With nothing being edited there is nothing to save. The checks below follow the tab order
    // and stop at the first failure, so one message appears at a time and the template's save is
    // not reached.
    if (dados_.State() == db::DatasetState::Browse || !dados_.Active())
        return;
    const QString umCaracter = u"Utilize somente um caracter ou deixe o parâmetro 'Caracter "
                               "Substituto ASCII 29 <GS>'"_s;
    // Trimming serves only this test: a prefix of blanks alone is refused, but the text in the box
    // is not changed.
    if (dbeRecebPrefixo->text().trimmed().isEmpty()) {
        recusa(u"Informe o prefixo ID do Padrão GS1 128 de Recebimento!"_s, 0, dbeRecebPrefixo);
        return;
    }
    // The length is taken untrimmed: an empty box (0) and one character (1) pass, while two
    // characters are refused, even if one of them is a space.
    if (dbeRecebSubstituto->text().size() > 1) {
        recusa(umCaracter + u" de Recebimento em branco!"_s, 0, dbeRecebSubstituto);
        return;
    }
    if (dbeSaidaPrefixo->text().trimmed().isEmpty()) {
        recusa(u"Informe o prefixo ID do Padrão GS1 128 de Saída!"_s, 1, dbeSaidaPrefixo);
        return;
    }
    if (dbeSaidaSubstituto->text().size() > 1) {
        recusa(umCaracter + u" de Saída em branco!"_s, 1, dbeSaidaSubstituto);
        return;
    }
    // An altered row already carries its company code; only a new one needs it before it is
    // posted.
    if (dados_.State() == db::DatasetState::Insert)
        dados_.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    try {
        ui::TfrmTempManut::actSalvarExecute();
    } catch (const std::exception &e) {
        // A failure in the template's save ends as a message here, and the buttons are still
        // refreshed afterwards.
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
    atualizaBotoes();
}

void TfrmParamLeituraGS1_128::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    atualizaBotoes();
}

void TfrmParamLeituraGS1_128::actExcluirExecute()
{
    try {
        ui::TfrmTempManut::actExcluirExecute();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
    atualizaBotoes();
}

} // namespace tarvo::barcode
