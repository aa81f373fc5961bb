/*
 * Sets up the contract screen on top of the generic register form and supplies the steps that
 * differ for contracts. The constructor declares the query, search options, grid, required fields
 * and editors; the overrides then give defaults to a new row, check it, number it and audit it.
 * The audit depends on hook order: an image of the row is taken before the save or deletion and
 * kept in a member, and the log entry is written by the matching later hook. The discount
 * instruction also decides which of two dependent editors is visible.
 */
#include "commercial/ui/frm_contrato_comercial.h"

#include "framework/app/audit_log.h"
#include "framework/app/ry_db_statements.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace tarvo::commercial {

namespace {

const QString tabela = QStringLiteral("VD_CONTRATOCOMERCIAL");

// The pattern accepts an empty text, so the field can be cleared. The validator is owned by the
// edit and goes away with it.
void soDigitos(QLineEdit *edit)
{
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
}

} // namespace

TfrmContratoComercial::TfrmContratoComercial(QWidget *parent)
    : TfrmContratoComercial(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmContratoComercial::TfrmContratoComercial(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, QStringLiteral("frmContratoComercial"),
                            QStringLiteral(":: Contrato Comercial ::"), tabela,
                            QStringLiteral("Vendas"), 1, 9)
{
    setConsulta(QStringLiteral("SELECT * FROM VD_CONTRATOCOMERCIAL"), QStringLiteral("COD_EMP"),
                QStringLiteral("COD_CONTRATO"));
    setOpcoes({{QStringLiteral("Contrato"), QStringLiteral("COD_CONTRATO"), true,
                QStringLiteral("COD_CONTRATO")},
               {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), false,
                QStringLiteral("DESCRICAO")},
               {QStringLiteral("CNPJ"), QStringLiteral("CNPJ_BASE"), false,
                QStringLiteral("CNPJ_BASE")}});
    rdbOpc2->setChecked(true);
    setGridColumns({{QStringLiteral("COD_CONTRATO"), QStringLiteral("Contrato")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                    {QStringLiteral("CNPJ_BASE"), QStringLiteral("CNPJ")}});
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    // The two lists run in parallel, line by line: DESCRICAO goes with "Descrição" and CNPJ_BASE
    // with "CNPJ". A field added to one needs its caption at the same position in the other.
    mmFieldsReq->setPlainText(QStringLiteral("DESCRICAO\nCNPJ_BASE"));
    mmFieldsReqMsg->setPlainText(QStringLiteral("Descrição\nCNPJ"));

    addDisplay("dbedtContrato", "COD_CONTRATO", QStringLiteral("Contrato"));
    addText("dbedtDescricao", "DESCRICAO", QStringLiteral("Descrição"), 150, true)
        ->setMinimumWidth(520);
    addCombo("dbcbxTipoCNPJ", "TIPO_CNPJ", QStringLiteral("Tipo do CNPJ"),
             {{QStringLiteral("B"), QStringLiteral("CNPJ Base")},
              {QStringLiteral("C"), QStringLiteral("CNPJ Completo")}});
    // A CNPJ has 14 digits and its root is the first 8, hence the two sizes. Punctuation cannot be
    // typed, so both are entered as bare digits.
    soDigitos(addText("dbedtCNPJBase", "CNPJ_BASE", QStringLiteral("CNPJ Base"), 8));
    soDigitos(addText("dbedtCNPJCompleto", "CNPJ_COMPLETO", QStringLiteral("CNPJ Completo"), 14));
    addNumber("dbedtPercDesconto", "PERC_DESCONTO", QStringLiteral("Perc. Desconto"), 2);
    addDate("dbedtDtInicial", "DT_INICIAL_VIGENCIA", QStringLiteral("Data Inicial Vigencia"));
    addDate("dbedtDtFinal", "DT_FINAL_VIGENCIA", QStringLiteral("Data Final Vigencia"));
    dbcbxTipoInstrucao = addCombo("dbcbxTipoInstrucao", "TIPO_INSTRUCAO_DESCONTO",
                                  QStringLiteral("Instrução de Desconto"),
                                  {{QStringLiteral("0"), QStringLiteral("Instrução Caixa")},
                                   {QStringLiteral("1"), QStringLiteral("Direto no Boleto-Valor")},
                                   {QStringLiteral("2"), QStringLiteral("Pedido de Venda/NF")}});
    dbcbxCasasDecimais = addCombo(
        "dbcbxCasasDecimais", "CASAS_DECIMAIS", QStringLiteral("Casas Decimais a Considerar"),
        {{2, QStringLiteral("2")}, {3, QStringLiteral("3")}, {4, QStringLiteral("4")}});
    dbckbDescontoFatura = addCheck("dbckbDescontoFatura", "DESCONTO_FATURA",
                                   QStringLiteral("Destaca na fatura da NFe"));
    // Choosing another discount instruction must show or hide its dependent editors at once, not
    // only when the form moves to another record.
    connect(&binder(), &ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &field) {
        if (field == QLatin1String("TIPO_INSTRUCAO_DESCONTO"))
            registroMudou();
    });
}

// Starts a contract with two decimal places, the CNPJ root as its type and no highlight on the
// invoice. The first two values must match keys of the combos built in the constructor.
void TfrmContratoComercial::novoRegistro()
{
    db::Dataset &rows = registros();
    rows.FieldByName(QStringLiteral("CASAS_DECIMAIS")).SetValue(2);
    rows.FieldByName(QStringLiteral("TIPO_CNPJ")).SetValue(QStringLiteral("B"));
    rows.FieldByName(QStringLiteral("DESCONTO_FATURA")).SetValue(QStringLiteral("N"));
}

// Shows the editors that fit the discount instruction: "0" shows the invoice check box, "2" the
// decimal places, and "1" or no value neither. Only visibility changes; a value already stored in
// a hidden field stays in the record.
void TfrmContratoComercial::registroMudou()
{
    const db::Dataset &rows = registros();
    // A row being inserted counts even when the dataset is otherwise empty.
    const bool temLinha = rows.Active() && (editando() || !rows.IsEmpty());
    const db::Field *f =
        temLinha ? rows.FindField(QStringLiteral("TIPO_INSTRUCAO_DESCONTO")) : nullptr;
    const QString instrucao = f && !f->IsNull() ? f->AsString().trimmed() : QString();
    dbckbDescontoFatura->setVisible(instrucao == QLatin1String("0"));
    const bool casas = instrucao == QLatin1String("2");
    dbcbxCasasDecimais->setVisible(casas);
    // The form layout's caption is a separate widget and has to be hidden along with the combo.
    if (QWidget *label = formLayout()->labelForField(dbcbxCasasDecimais))
        label->setVisible(casas);
}

Recusa TfrmContratoComercial::verificaGravacao()
{
    return VerificaContratoComercial(registros());
}

// An insertion receives its code only now, at the save, so an entry still being typed carries no
// number. A change instead has its previous image captured here, since the old values are to be
// logged after the save.
void TfrmContratoComercial::antesDeGravar(bool inserindo)
{
    db::Dataset &rows = registros();
    if (inserindo) {
        rows.FieldByName(QStringLiteral("COD_CONTRATO"))
            .SetValue(app::ProximoCodigo(conexao(), QStringLiteral("COD_CONTRATO"), tabela));
        // Drops the image of an earlier edit so that it cannot be taken for this contract's.
        imagemAnterior_.clear();
    } else {
        app::MontaImagemRegistro(rows, QStringLiteral("OV"), imagemAnterior_);
    }
}

void TfrmContratoComercial::depoisDeGravar(bool inserindo)
{
    if (inserindo) // new contracts are not audited
        return;
    QString atual;
    // Taken after the save, so the log pairs the image from antesDeGravar with the row as it was
    // stored.
    app::MontaImagemRegistro(registros(), QStringLiteral("VA"), atual);
    gravaAuditoria(QStringLiteral("SALVAR"), imagemAnterior_, atual);
}

// The row can no longer be read once it is gone, so its image is kept for aoExcluir to log.
void TfrmContratoComercial::antesDeExcluir()
{
    app::MontaImagemRegistro(registros(), QStringLiteral("VA"), imagemExcluida_);
}

void TfrmContratoComercial::aoExcluir()
{
    // A deletion has no before and after: the removed row goes in as the current image and the
    // previous one is empty.
    gravaAuditoria(QStringLiteral("EXCLUIR"), QString(), imagemExcluida_);
}

// Logs under the signed-in user and the server's clock, so entries from different workstations
// share one time base.
void TfrmContratoComercial::gravaAuditoria(const QString &acao, const QString &anterior,
                                           const QString &atual)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::GravaLogTabela(conexao(), QStringLiteral("UF_frmContratoComercial"), tabela, user.name,
                        acao, conexao().serverDateTime(), anterior, atual);
}

} // namespace tarvo::commercial
