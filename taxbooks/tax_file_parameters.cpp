#include "taxbooks/tax_file_parameters.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::taxbooks {

namespace {

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const char16_t *const campoMetodo = u"COD_IND_MET_CRED_COMUM";
const char16_t *const campoIncidencia = u"COD_INC_TRIB";
const char16_t *const campoVersao = u"VERSAO_LAYOUT";

QString mensagemEmpresaJaCadastrada()
{
    return QString::fromUtf8("Os parâmetros da geração desta empresa já estão cadastrados. "
                             "Altere o registro existente.");
}

} // namespace

QString codigoDoItem(const QString &itemText)
{
    const qsizetype dash = itemText.indexOf(QStringLiteral(" - "));
    return dash < 0 ? QString() : itemText.left(dash).trimmed();
}

bool empresaTemParametros(db::Database &db, int company)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?"),
                     {company})
               .toInt() > 0;
}

void AtribuiPadroesEmpresa(db::Dataset &empresa)
{
    empresa.FieldByName(QStringLiteral("TMP_TIME_OUT")).SetValue(90);
    empresa.FieldByName(QStringLiteral("IGNORA_ENF_DECLA_ICMS_ST")).SetValue(QStringLiteral("N"));
    empresa.FieldByName(QStringLiteral("CONSIDERA_CLASS_MANIP_BLOCO_K"))
        .SetValue(QStringLiteral("S"));
    empresa.FieldByName(QStringLiteral("DATA_REG_K230")).SetValue(0);
}

void AtribuiPadroesFilial(db::Dataset &filial, int company)
{
    filial.FieldByName(QStringLiteral("COD_EMP")).SetValue(company);
    filial.FieldByName(QStringLiteral("PERFIL")).SetValue(QStringLiteral("A"));
    filial.FieldByName(QStringLiteral("DIAS_VENCTO")).SetValue(0);
    filial.FieldByName(QStringLiteral("COD_OR_E116")).SetValue(QStringLiteral("0462"));
    filial.FieldByName(QStringLiteral("TIPO_VALOR_IR_H010")).SetValue(0);
    filial.FieldByName(QStringLiteral("DIAS_VENCTO_E250")).SetValue(0);
    filial.FieldByName(QStringLiteral("COD_RECEITA_E250")).SetValue(QStringLiteral("100099"));
    filial.FieldByName(QStringLiteral("DESTACA_CREDITO_ICMS_SN")).SetValue(QStringLiteral("N"));
    filial.FieldByName(QStringLiteral("ENV_C197_RJ")).SetValue(QStringLiteral("N"));
}

Validacao ValidaParametrosEmpresa(db::Database &db, db::Dataset &empresa, int company)
{
    db::Field &metodo = empresa.FieldByName(s(campoMetodo));
    const QString incidencia = empresa.FieldByName(s(campoIncidencia)).AsString().trimmed();
    const QString codigoMetodo = metodo.AsString().trimmed();
    if (incidencia == QLatin1String("2")) {
        // Under the cumulative regime there are no common credits to apportion.
        metodo.SetValue(QStringLiteral("0"));
    } else if (codigoMetodo.isEmpty() || codigoMetodo == QLatin1String("0")) {
        return {Recusa::MetodoApropriacao,
                QString::fromUtf8(
                    "Informe o campo: 5 - Código indicador de método de apropriação de créditos "
                    "comuns, no caso de incidência no regime não-cumulativo."),
                s(campoMetodo)};
    }
    if (empresa.FieldByName(s(campoVersao)).AsString().length() != 3) {
        return {Recusa::VersaoLayout,
                QStringLiteral("Campo de versão do layout preenchido incorretamente. Deve "
                               "conter 3 caracteres."),
                s(campoVersao)};
    }
    if (empresa.State() == db::DatasetState::Insert && empresaTemParametros(db, company)) {
        return {Recusa::EmpresaJaCadastrada, mensagemEmpresaJaCadastrada(), QString()};
    }
    return {};
}

TaxFileParameters::TaxFileParameters(db::Database &db)
    : adotblParam_EFDPISCOFINS(db), adodtsParamSPEDFiliais(db), adodtsDivisao(db), db_(db)
{
    // Only the current company's rows: the window never shows or changes another company's.
    adotblParam_EFDPISCOFINS.setName(QStringLiteral("adotblParam_EFDPISCOFINS"));
    adotblParam_EFDPISCOFINS.setSql(
        QStringLiteral("SELECT * FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = :COD_EMP"));
    adotblParam_EFDPISCOFINS.setUpdateTable(QStringLiteral("NF_PARAM_EFDPISCOFINS"));
    adotblParam_EFDPISCOFINS.BeforePost = [this](db::Dataset &empresa) {
        empresa.FieldByName(QStringLiteral("COD_EMP")).SetValue(company_);
        if (empresa.State() == db::DatasetState::Insert && empresaTemParametros(db_, company_))
            throw Error(mensagemEmpresaJaCadastrada());
    };
    // The company row's write is always inside a transaction (the window's save or Salva), so
    // the branch batch written here lands or fails with it.
    adotblParam_EFDPISCOFINS.AfterPost = [this](db::Dataset &) {
        if (adodtsParamSPEDFiliais.Active())
            adodtsParamSPEDFiliais.ApplyUpdates();
    };

    adodtsParamSPEDFiliais.setName(QStringLiteral("adodtsParamSPEDFiliais"));
    adodtsParamSPEDFiliais.setSql(
        QStringLiteral("SELECT * FROM NF_PARAM_SPED_FILIAL WHERE COD_EMP = :COD_EMP"
                       " ORDER BY COD_EMP, COD_DIV"));
    adodtsParamSPEDFiliais.setUpdateTable(QStringLiteral("NF_PARAM_SPED_FILIAL"));
    adodtsParamSPEDFiliais.SetCachedUpdates(true);
    adodtsParamSPEDFiliais.OnNewRecord = [this](db::Dataset &filial) {
        if (EmEdicao())
            AtribuiPadroesFilial(filial, company_);
    };

    adodtsDivisao.setName(QStringLiteral("adodtsDivisao"));
    adodtsDivisao.setSql(
        QStringLiteral("SELECT COD_DIV, COALESCE(NOME_FANTASIA, RAZAO_SOCIAL) AS NOME FROM TDIVISAO"
                       " WHERE COD_EMP = :COD_EMP ORDER BY COD_DIV"));
}

void TaxFileParameters::Abre(int company)
{
    company_ = company;
    for (db::Dataset *dataset :
         {&adotblParam_EFDPISCOFINS, &adodtsParamSPEDFiliais, &adodtsDivisao}) {
        dataset->Close();
        dataset->ParamByName(QStringLiteral("COD_EMP")).SetValue(company);
        dataset->Open();
    }
    loadBranchNames();
}

void TaxFileParameters::loadBranchNames()
{
    branchNames_.clear();
    for (adodtsDivisao.First(); !adodtsDivisao.Eof(); adodtsDivisao.Next()) {
        const int code = adodtsDivisao.FieldByName(QStringLiteral("COD_DIV")).AsInteger();
        branchNames_.insert(
            code, QString::number(code) + QStringLiteral("-") +
                      adodtsDivisao.FieldByName(QStringLiteral("NOME")).AsString().trimmed());
    }
    adodtsDivisao.First();
}

QString TaxFileParameters::nomeFilial(int codDiv) const
{
    return branchNames_.value(codDiv, QString::number(codDiv));
}

bool TaxFileParameters::EmpresaTemParametros() const
{
    return empresaTemParametros(db_, company_);
}

bool TaxFileParameters::EmEdicao() const
{
    const db::DatasetState state = adotblParam_EFDPISCOFINS.State();
    return state == db::DatasetState::Edit || state == db::DatasetState::Insert;
}

void TaxFileParameters::Novo()
{
    adotblParam_EFDPISCOFINS.Append();
    AtribuiPadroesEmpresa(adotblParam_EFDPISCOFINS);
}

void TaxFileParameters::Altera()
{
    adotblParam_EFDPISCOFINS.Edit();
}

Validacao TaxFileParameters::Valida()
{
    return ValidaParametrosEmpresa(db_, adotblParam_EFDPISCOFINS, company_);
}

Validacao TaxFileParameters::Salva()
{
    if (!EmEdicao())
        return {};
    const Validacao validacao = Valida();
    if (!validacao.aceita())
        return validacao;
    const Rascunho rascunho = capturaEdicao();
    try {
        db::Transaction tx(db_);
        adotblParam_EFDPISCOFINS.Post();
        tx.commit();
    } catch (...) {
        if (!EmEdicao())
            restauraEdicao(rascunho);
        throw;
    }
    return {};
}

void TaxFileParameters::Cancela()
{
    if (EmEdicao())
        adotblParam_EFDPISCOFINS.Cancel();
    CancelaFiliais();
}

void TaxFileParameters::CancelaFiliais()
{
    if (adodtsParamSPEDFiliais.Active())
        adodtsParamSPEDFiliais.CancelUpdates();
}

bool TaxFileParameters::AdicionaFilial()
{
    if (!EmEdicao())
        return false;
    adodtsParamSPEDFiliais.Append();
    return true;
}

bool TaxFileParameters::RemoveFilial()
{
    if (!EmEdicao() || !adodtsParamSPEDFiliais.Active())
        return false;
    const db::DatasetState state = adodtsParamSPEDFiliais.State();
    if (state == db::DatasetState::Insert) {
        adodtsParamSPEDFiliais.Cancel();
        return true;
    }
    if (adodtsParamSPEDFiliais.IsEmpty())
        return false;
    adodtsParamSPEDFiliais.Delete();
    return true;
}

TaxFileParameters::Rascunho TaxFileParameters::capturaEdicao() const
{
    Rascunho rascunho;
    rascunho.inserindo = adotblParam_EFDPISCOFINS.State() == db::DatasetState::Insert;
    for (int i = 0; i < adotblParam_EFDPISCOFINS.FieldCount(); ++i) {
        const db::Field &field = adotblParam_EFDPISCOFINS.Fields(i);
        if (field.Kind() == db::FieldKind::Data)
            rascunho.valores.append({field.FieldName(), field.Value()});
    }
    return rascunho;
}

void TaxFileParameters::restauraEdicao(const Rascunho &rascunho)
{
    db::Dataset &empresa = adotblParam_EFDPISCOFINS;
    empresa.Close();
    empresa.Open();
    if (rascunho.inserindo)
        empresa.Append();
    else if (!empresa.IsEmpty())
        empresa.Edit();
    else
        return;
    for (const auto &[name, value] : rascunho.valores)
        empresa.FieldByName(name).SetValue(value);
}

} // namespace tarvo::taxbooks
