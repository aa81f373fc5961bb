#include "commercial/cadastro_clientes.h"

#include "commercial/ficha_cadastral.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"

#include <QSqlQuery>

namespace tarvo::commercial {

using namespace Qt::StringLiterals;

db::RowSet SP_ERP_CONSDADFCHCADASTRAL(db::Database &db, std::optional<int> COD_CLI,
                                      std::optional<int> COD_EMP)
{
    if (!COD_CLI)
        throw Error(u"Informe o cliente."_s);
    const int customer = *COD_CLI;
    const int company = COD_EMP ? *COD_EMP : db::currentCompany();
    QSqlQuery q = db.exec(
        u"SELECT C.NOME_FANTASIA, C.RAZAO_SOCIAL, C.ENDERECO, C.NUMERO, C.IE, C.CNPJ,"
        " CI.DESCRICAO AS DESC_CIDADE, C.BAIRRO, C.TELEFONES, C.DT_CADASTRO, C.COD_CLI,"
        " C.VENDEDOR, C.COD_SETOR, P.DESCRICAO AS DESC_CPG, A.DESCRICAO AS DESC_ATIV,"
        " C.CONTATO, C.CEP"
        " FROM TCLIENTES C"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " LEFT JOIN TCPG P ON P.COD_EMP = C.COD_EMP AND P.COD_PAGTO = C.CPG"
        " LEFT JOIN TATIVIDADES A ON A.COD_EMP = C.COD_EMP AND A.COD_ATIV = C.ATIVIDADE"
        " WHERE C.COD_EMP = ? AND C.COD_CLI = ?"_s,
        {company, customer});
    db::RowSet out;
    out.columns = QStringList{u"NOME_FANTASIA"_s, u"RAZAO_SOCIAL"_s, u"ENDERECO"_s, u"INSCR/RG"_s,
                              u"CNPJ/CPF"_s,      u"CIDADE"_s,       u"BAIRRO"_s,   u"TELEFONE"_s,
                              u"INICIO"_s,        u"CODCLIENTE"_s,   u"VENDEDOR"_s, u"SETOR"_s,
                              u"PRAZO"_s,         u"SEGUIMENTO"_s,   u"CONTATO"_s,  u"CEP"_s};
    while (q.next()) {
        const auto t = [&q](const char *c) {
            return q.value(QLatin1String(c)).toString().trimmed();
        };
        QString endereco = t("ENDERECO");
        if (!t("NUMERO").isEmpty())
            endereco += u", "_s + t("NUMERO");
        out.rows.append(QVariantList{t("NOME_FANTASIA"), t("RAZAO_SOCIAL"), endereco, t("IE"),
                                     t("CNPJ"), t("DESC_CIDADE"), t("BAIRRO"), t("TELEFONES"),
                                     t("DT_CADASTRO"), q.value(u"COD_CLI"_s),
                                     q.value(u"VENDEDOR"_s), q.value(u"COD_SETOR"_s), t("DESC_CPG"),
                                     t("DESC_ATIV"), t("CONTATO"), t("CEP")});
    }
    return out;
}

std::optional<QVariantMap> DadosFichaCadastralCliente(db::Database &db, int company, int customer)
{
    const db::RowSet rows = SP_ERP_CONSDADFCHCADASTRAL(db, customer, company);
    if (rows.isEmpty())
        return std::nullopt;
    QVariantMap dados = DadosFichaCadastralEmBranco(db, company);
    const auto put = [&](const char *sheet, const char *column) {
        dados.insert(QString::fromLatin1(sheet), rows.value(0, QString::fromLatin1(column)));
    };
    put("COD_CLI", "CODCLIENTE");
    put("RAZAO_SOCIAL", "RAZAO_SOCIAL");
    put("NOME_FANTASIA", "NOME_FANTASIA");
    put("CNPJ", "CNPJ/CPF");
    put("IE", "INSCR/RG");
    put("ENDERECO", "ENDERECO");
    put("BAIRRO", "BAIRRO");
    put("DESC_CIDADE", "CIDADE");
    put("CEP", "CEP");
    put("TELEFONES", "TELEFONE");
    put("CONTATO", "CONTATO");
    put("DESC_ATIVIDADE", "SEGUIMENTO");
    put("DESC_CPG", "PRAZO");
    put("VENDEDOR", "VENDEDOR");
    return dados;
}

} // namespace tarvo::commercial
