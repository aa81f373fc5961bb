#include "nfe/ajustes_nfe.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "invoicing/nota_por_numero.h"

#include <QSqlQuery>

namespace tarvo::nfe {

namespace ajustes {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace ajustes

void SP_ERP_REPOE_NFE_GERACAO(db::Database &db, const SP_ERP_REPOE_NFE_GERACAO_Args &args)
{
    using ajustes::lit;
    const QString oper = args.POPER.trimmed().toUpper();
    if (oper != QLatin1String("R") && oper != QLatin1String("D"))
        throw Error(lit("Operação de ajuste inválida: ") + oper);
    const QVariantList chave{args.PCOD_EMP, args.PCOD_DIV, args.PNF, args.PSERIE.trimmed()};
    db::Transaction tx(db);
    QSqlQuery nota = db::lockRows(
        db,
        lit("SELECT COD_LANC, NFE_SITUACAO, NFE_STATUS, NFE_PROTOCOLO_NFE, NFE_STATUS_RET, FLAG"
            " FROM NF_LANC WHERE ") +
            invoicing::CondicaoNotaPorNumero(db, args.PNF, true),
        chave);
    if (!nota.next())
        throw Error(lit("Nota fiscal não encontrada."));
    const QVariant codLanc = nota.value(0);
    const QString situacao = nota.value(1).toString().trimmed();
    const QString status = nota.value(2).toString().trimmed();
    const bool protocolo = !nota.value(3).toString().trimmed().isEmpty();
    const QString retorno = nota.value(4).toString().trimmed();
    const bool autorizada = (situacao == QLatin1String("5") || situacao == QLatin1String("7")) &&
                            status == QLatin1String("0") && protocolo;
    const bool denegada = situacao == QLatin1String("8") || status == QLatin1String("2");
    const bool cancelada = status == QLatin1String("1") || nota.value(5).toString() == QLatin1String("C");
    if (autorizada || denegada || cancelada)
        throw Error(lit("A NF-e está autorizada, denegada ou cancelada: ajuste não permitido."));
    if (oper == QLatin1String("D")) {
        if (retorno != QLatin1String("204") && retorno != QLatin1String("539"))
            throw Error(lit("A NF-e não foi rejeitada por duplicidade."));
        db.exec(lit("UPDATE NF_LANC SET NFE_SITUACAO = '5', NFE_DANFE_IMPRESSO = 'N'"
                    " WHERE COD_EMP = ? AND COD_LANC = ?"),
                {chave[0], codLanc});
    } else {
        db.exec(lit("UPDATE NF_LANC SET NFE_SITUACAO = '0' WHERE COD_EMP = ? AND COD_LANC = ?"),
                {chave[0], codLanc});
    }
    tx.commit();
}

QString PerguntaAjusteNFe(const QString &nf, AjusteNFe operacao)
{
    const QString n = nf.trimmed();
    return operacao == AjusteNFe::Gerar
               ? ajustes::lit("Deseja realmente disponibilizar a NF ") + n +
                     ajustes::lit(" para geração/registro no SEFAZ?")
               : ajustes::lit("Deseja realmente disponibilizar a NF ") + n +
                     ajustes::lit(" em duplicidade no registro do SEFAZ para re-impressão no "
                                  "MorvicZUdEreziz?");
}

void AjustaNFe(db::Database &db, int filial, const QString &nf, const QString &serie,
               AjusteNFe operacao)
{
    using ajustes::lit;
    if (filial <= 0)
        throw Error(lit("Selecione a filial desejada."));
    if (nf.trimmed().isEmpty())
        throw Error(lit("Digite o número da nota fiscal desejada."));
    if (serie.trimmed().isEmpty())
        throw Error(lit("Digite a série da nota fiscal desejada."));
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    app::exigeDireito(db, empresa.companyCode, usuario.userCode, lit("Nota Fiscal"), 2, 8,
                      app::Direito::Alterar);
    bool ok = false;
    const int numero = nf.trimmed().toInt(&ok);
    const QVariant achada = ok ? db.scalar(lit("SELECT COD_LANC FROM NF_LANC WHERE ") +
                                               invoicing::CondicaoNotaPorNumero(db, numero, true),
                                           {empresa.companyCode, filial, numero, serie.trimmed()})
                               : QVariant();
    if (achada.isNull())
        throw Error(lit("Não foi possível encontrar a NF desejada."));
    try {
        SP_ERP_REPOE_NFE_GERACAO(db, {.PCOD_EMP = empresa.companyCode,
                                      .PCOD_DIV = filial,
                                      .PNF = numero,
                                      .PSERIE = serie.trimmed(),
                                      .POPER = operacao == AjusteNFe::Gerar ? lit("R") : lit("D")});
    } catch (const Error &e) {
        throw Error(lit("Não foi possível disponibilizar a NF ") + nf.trimmed() +
                    (operacao == AjusteNFe::Gerar
                         ? lit(" para geração/registro no SEFAZ. Msg org:")
                         : lit(" em duplicidade no registro do SEFAZ para re-impressão no "
                               "MorvicZUdEreziz. Msg org:")) +
                    e.message());
    }
}

} // namespace tarvo::nfe
