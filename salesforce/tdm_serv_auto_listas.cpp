// The automatic-services module's lookup lists and job list. Keys stay in their own types
// (the lists are matched by value, not by text).

#include "salesforce/tdm_serv_auto.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/ry_application_context.h"

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;
using db::Dataset;

namespace {

// Codes count from 1 and the texts from 0, so "2" picks the second text. An empty or non-numeric
// code, 0, or a number past the end gives an empty string, so a new code needs its text added at
// the matching position.
QString traduz(const QString &codigo, std::initializer_list<const char16_t *> textos)
{
    bool ok = false;
    const int i = codigo.trimmed().toInt(&ok) - 1;
    if (!ok || i < 0 || i >= int(textos.size()))
        return {};
    return QString::fromUtf16(*(textos.begin() + i));
}

void calculaJob(Dataset &d)
{
    // A column absent from the rows reads as an empty code, which traduz turns into an empty text.
    auto codigo = [&d](const char16_t *coluna) {
        const db::Field *f = d.FindField(QString::fromUtf16(coluna));
        return f ? f->AsString() : QString();
    };
    // The order of the texts is the meaning of the codes: "1" gives CARGA and "5" gives
    // INTEGRAÇÃO. Reordering them would mislabel the jobs.
    d.FieldByName(u"TRAD_TIPO_JOB"_s)
        .SetValue(traduz(codigo(u"TIPO_JOB"),
                         {u"CARGA", u"DISTRIBUIÇÃO", u"CAPTURA", u"ALERTA", u"INTEGRAÇÃO"}));
    d.FieldByName(u"TRAD_SIT_JOB"_s).SetValue(traduz(codigo(u"SITUACAO_JOB"), {u"ATIVO", u"INATIVO"}));
    d.FieldByName(u"TRAD_STATUS_JOB"_s)
        .SetValue(traduz(codigo(u"STATUS_JOB"), {u"AGUARDANDO", u"EXECUTANDO", u"BLOQUEADO"}));
}

} // namespace

// Runs from the constructor and only prepares the datasets; no query for the lists is executed
// until they are opened.
void TdmServAuto::makeListas()
{
    // Entries are paired with `nomes` by position, so a list added or moved here needs the same
    // change there.
    const std::pair<Dataset *, const char16_t *> listas[] = {
        {&adodtslckProcessoGet,
         u"SELECT P.ID_PROCESSO, P.NOME, D.TIPO_DATASETEXTERNO, D.COMANDOEXECUCAO,"
         " COALESCE(D.OBRIGA_FILIAL, 'N') AS OBRIGA_FILIAL FROM AFVC_PROCESSOCARGA P"
         " LEFT JOIN AFVC_DATASETEXTERNO D ON D.ID_DATASETEXT = P.ID_DATASETEXT"
         " WHERE P.TIPO_EXECUCAO = 1 ORDER BY P.NOME"},
        {&adodtslckProcessoPut, u"SELECT ID_PROCESSO, NOME FROM AFVC_PROCESSOCARGA"
                                u" WHERE TIPO_EXECUCAO = 2 ORDER BY NOME"},
        {&adodtslckProcessoInteg, u"SELECT ID_INTEGRACAO, NOME, ID_DATASETSQL, ID_DATASETEXT,"
                                  u" TIPO_EXEC FROM AFVC_PROCESSOINTEGRACAO ORDER BY NOME"},
        {&adodtslckEstruturaEmp, u"SELECT ID_ESTRUTURA, NOME, SEQ, DT_CRIACAO, DT_ALTERACAO"
                                 u" FROM AFVC_ESTRUTURA_EMPRESA ORDER BY SEQ"},
        {&adodtslckFiliais, u"SELECT COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA FROM TDIVISAO"
                            u" WHERE COD_EMP = :COD_EMP ORDER BY COD_DIV"},
        {&adodtslckJobs, u"SELECT ID_JOB, NOME FROM AFVC_JOB ORDER BY ID_JOB"},
        {&adodtsAFVC_Job, u"SELECT * FROM AFVC_JOB ORDER BY ID_JOB"}};
    const char16_t *nomes[] = {u"adodtslckProcessoGet", u"adodtslckProcessoPut",
                               u"adodtslckProcessoInteg", u"adodtslckEstruturaEmp",
                               u"adodtslckFiliais", u"adodtslckJobs",
                               u"adodtsAFVC_Job"};
    // Kept out of the table because its SQL depends on the dialect. Leading zeros are stripped and
    // the code is sorted as a number, so "9" comes before "0010"; codes of equal value, such as
    // "07" and "7", are then ordered by their text.
    adodtslckPDASup.setSql(u"SELECT ID_PDA, MODELO, ID_ESTRUTURA, COD_SUPERIOR_ESTREMP FROM PDAS_PDA"
                           " ORDER BY "_s +
                           db_->dialect().integerCode(u"LTRIM(TRIM(ID_PDA), '0')"_s) +
                           u", ID_PDA"_s);
    // Walks `nomes` in step with the pairs.
    int i = 0;
    for (const auto &[dataset, sql] : listas) {
        dataset->setName(QString::fromUtf16(nomes[i++]));
        dataset->setSql(QString::fromUtf16(sql));
    }
    adodtslckPDASup.setName(u"adodtslckPDASup"_s);
    // The three calculated fields have to exist before the handler runs, since calculaJob fetches
    // them by name.
    adodtsAFVC_Job.addCalculatedText("TRAD_TIPO_JOB", 20);
    adodtsAFVC_Job.addCalculatedText("TRAD_SIT_JOB", 12);
    adodtsAFVC_Job.addCalculatedText("TRAD_STATUS_JOB", 15);
    adodtsAFVC_Job.OnCalcFields = calculaJob;
    adoqrySelect.setName(u"adoqrySelect"_s);
    adoqryUpdate.setName(u"adoqryUpdate"_s);
}

// The job list adodtsAFVC_Job and the two free queries are not opened here; their users open them.
void TdmServAuto::AbreListas()
{
    // Set before the loop because the branch list is filtered by it when it opens.
    adodtslckFiliais.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    for (Dataset *d : {&adodtslckProcessoGet, &adodtslckProcessoPut, &adodtslckProcessoInteg,
                       &adodtslckEstruturaEmp, &adodtslckPDASup, &adodtslckFiliais,
                       &adodtslckJobs}) {
        // Closing first makes a repeated call read the rows again, with the company that is
        // current by then.
        d->Close();
        d->Open();
    }
}

} // namespace tarvo::salesforce
