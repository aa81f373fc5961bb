#include "receivables/ui/tf_bxcrp.h"

#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Bank, agency, account and number are kept as numbers written out, leading zeros dropped.
QString semZeros(const QString &texto)
{
    return QString::number(texto.trimmed().toLongLong());
}

} // namespace

void TF_bxcrp::habilitaCheque(bool sim)
{
    // Cleared first: losing the focus while disabled would read the line again.
    if (!sim) {
        dbeCmc7->clear();
        cheque_ = treasury::ChequeDigitado();
    }
    dbeCmc7->setEnabled(sim);
    btnCadChq->setEnabled(sim);
}

void TF_bxcrp::dblcboxFormaPagtoExit()
{
    const QVariant forma = dblcboxFormaPagto->currentData();
    const bool cheque =
        !forma.isNull() &&
        db_->scalar(u"SELECT CHEQUE FROM PV_FPG WHERE COD_EMP = ? AND COD_FPG = ?"_s,
                    {db::currentCompany(), forma})
                .toString()
                .trimmed() == u"S"_s;
    habilitaCheque(cheque);
    if (cheque && !dbeValorRec->hasFocus())
        dbeCmc7->setFocus();
    if (!forma.isNull())
        portadorPreferencial(forma);
}

void TF_bxcrp::dbeCmc7Exit()
{
    const QString texto = dbeCmc7->text().trimmed();
    if (texto.isEmpty() || btnCancelar->hasFocus())
        return;
    // A line keyed through the cheque dialog is already split.
    if (texto.contains(u'.'))
        return;
    if (!ValidaCMC7(texto)) {
        dbeCmc7->setFocus();
        return;
    }
    QString banco, agencia, conta, digito, numero;
    SeparaCMC7(texto, banco, agencia, conta, digito, numero);
    treasury::ChequeDigitado c;
    c.banco = banco.trimmed().toInt();
    c.agencia = semZeros(agencia);
    c.conta = semZeros(conta);
    c.numero = semZeros(numero);
    digitaProprietario(c.nome, c.cpfCnpj);
    cheque_ = c;
}

void TF_bxcrp::btnCadChqClick()
{
    const treasury::ChequeDigitado c = digitaCheque();
    if (c.banco < 1) {
        cheque_ = treasury::ChequeDigitado();
    } else {
        cheque_ = c;
        dbeCmc7->setText(c.chave());
    }
    dbeDataPagto->setFocus();
}

void TF_bxcrp::gravaCheque(db::Dataset &linha) const
{
    const QString cmc7 = dbeCmc7->text().trimmed();
    if (cmc7.isEmpty())
        return;
    linha.FieldByName(u"CMC7"_s).SetValue(cmc7);
    if (cheque_.banco < 1)
        return;
    linha.FieldByName(u"COD_BAN"_s).SetValue(cheque_.banco);
    linha.FieldByName(u"AGENCIA"_s).SetValue(cheque_.agencia);
    linha.FieldByName(u"CONTA_CORRENTE"_s).SetValue(cheque_.conta);
    linha.FieldByName(u"NUM_CHEQ"_s).SetValue(cheque_.numero);
    linha.FieldByName(u"NOME_CHEQUE"_s).SetValue(cheque_.nome);
    linha.FieldByName(u"CPF_CNPJ_CHEQUE"_s).SetValue(cheque_.cpfCnpj);
}

} // namespace tarvo::receivables
