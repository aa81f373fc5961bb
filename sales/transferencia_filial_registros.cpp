#include "sales/transferencia_filial_registros.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/routines.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

using db::RoutineContext;
using db::RoutineParameter;

RoutineParameter p(const char *nome)
{
    return {QString::fromLatin1(nome)};
}

QVariant v(RoutineContext &c, const char *nome)
{
    return c.param(QString::fromLatin1(nome));
}

bool inclusao(RoutineContext &c)
{
    return v(c, "@PTIPO_INC").toInt() == 0;
}

void insereCabecalho(RoutineContext &c)
{
    db::Database &db = c.db();
    const QVariantList chave{v(c, "@PCOD_EMP"), v(c, "@PCOD_TRANS")};
    if (inclusao(c)) {
        db.exec(QStringLiteral("INSERT INTO CE_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS,"
                               " COD_DIV_ORG, COD_DIV_DEST, STATUS, USUARIO_CAD, DT_HR_CAD)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                chave + QVariantList{v(c, "@PCOD_DIV_ORG"), v(c, "@PCOD_DIV_DEST"),
                                     v(c, "@PSTATUS"), v(c, "@PUSUARIO_CAD"),
                                     v(c, "@PDT_HR_CAD")});
        return;
    }
    db.exec(QStringLiteral("UPDATE CE_TRANSFERENCIA_FILIAL SET COD_DIV_ORG = ?, COD_DIV_DEST = ?,"
                           " STATUS = ? WHERE COD_EMP = ? AND COD_TRANS = ?"),
            QVariantList{v(c, "@PCOD_DIV_ORG"), v(c, "@PCOD_DIV_DEST"), v(c, "@PSTATUS")} + chave);
}

void insereItem(RoutineContext &c)
{
    db::Database &db = c.db();
    // The items of one transfer are written by the workstation that holds its number.
    const int item = db.scalar(QStringLiteral("SELECT COALESCE(MAX(ITEM), 0) + 1 FROM"
                                              " CE_COMPO_TRANSFERENCIA_FILIAL WHERE COD_EMP = ?"
                                              " AND COD_TRANS = ?"),
                               {v(c, "@PCOD_EMP"), v(c, "@PCOD_TRANS")})
                         .toInt();
    db.exec(QStringLiteral("INSERT INTO CE_COMPO_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS, ITEM,"
                           " COD_PROD, UNID, QTD, VR_UNIT, PESO_BRUTO, PESO_LIQUIDO)"
                           " SELECT ?, ?, ?, ?, (SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ?"
                           " AND COD_PROD = ?), ?, ?, ?, ?"),
            {v(c, "@PCOD_EMP"), v(c, "@PCOD_TRANS"), item, v(c, "@PCOD_PROD"), v(c, "@PCOD_EMP"),
             v(c, "@PCOD_PROD"), v(c, "@PQTD"), v(c, "@PVR_UNIT"), v(c, "@PPESO_BRUTO"),
             v(c, "@PPESO_LIQUIDO")});
}

void insereDocumentos(RoutineContext &c)
{
    db::Database &db = c.db();
    const QVariantList valores{v(c, "@PCOD_DIV_PED"),  v(c, "@PCOD_PED"),
                               v(c, "@PCOD_DIV_MOVIM"), v(c, "@PCOD_LANC_MOVIM"),
                               v(c, "@PCOD_DIV_NF"),   v(c, "@PCOD_LANC_NF"),
                               v(c, "@PNF")};
    const QVariantList chave{v(c, "@PCOD_EMP"), v(c, "@PCOD_TRANS")};
    if (!inclusao(c)) {
        QSqlQuery q = db.exec(
            QStringLiteral("UPDATE CE_DOCTOS_TRANSFERENCIA_FILIAL SET COD_DIV_PED = ?,"
                           " COD_PED = ?, COD_DIV_MOVIM = ?, COD_LANC_MOVIM = ?, COD_DIV_NF = ?,"
                           " COD_LANC_NF = ?, NF = ? WHERE COD_EMP = ? AND COD_TRANS = ?"),
            valores + chave);
        if (q.numRowsAffected() > 0)
            return;
    }
    db.exec(QStringLiteral("INSERT INTO CE_DOCTOS_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS,"
                           " COD_DIV_PED, COD_PED, COD_DIV_MOVIM, COD_LANC_MOVIM, COD_DIV_NF,"
                           " COD_LANC_NF, NF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            chave + valores);
}

// A routine's failure with its text, told once the transaction has rolled back.
struct FalhaRegistro {
    QString texto;
};

// Runs one routine; its failure is thrown on with `mensagem` before it.
void chama(db::Database &db, const char *rotina, const QVariantMap &parametros,
           const char *mensagem)
{
    try {
        db::callRoutine(db, QString::fromLatin1(rotina), parametros);
    } catch (const std::exception &e) {
        throw FalhaRegistro{QString::fromUtf8(mensagem) + errorMessage(e)};
    }
}

QVariant nulo(const QVariant &valor)
{
    return valor.isValid() ? valor : QVariant();
}

} // namespace

void registerTransferenciaFilialRoutines()
{
    db::registerRoutine({QStringLiteral("SP_ERP_INSERE_CE_TRANSFERENCIA_FILIAL"),
                         {p("@PCOD_EMP"), p("@PCOD_TRANS"), p("@PCOD_DIV_ORG"),
                          p("@PCOD_DIV_DEST"), p("@PSTATUS"), p("@PUSUARIO_CAD"),
                          p("@PDT_HR_CAD"), p("@PTIPO_INC")},
                         insereCabecalho});
    db::registerRoutine({QStringLiteral("SP_ERP_INSERE_CE_COMPO_TRANSFERENCIA_FILIAL"),
                         {p("@PCOD_EMP"), p("@PCOD_TRANS"), p("@PCOD_PROD"), p("@PQTD"),
                          p("@PVR_UNIT"), p("@PPESO_BRUTO"), p("@PPESO_LIQUIDO")},
                         insereItem});
    db::registerRoutine({QStringLiteral("SP_ERP_INSERE_CE_DOCTOS_TRANSFERENCIA_FILIAL"),
                         {p("@PCOD_EMP"), p("@PCOD_TRANS"), p("@PCOD_DIV_PED"), p("@PCOD_PED"),
                          p("@PCOD_DIV_MOVIM"), p("@PCOD_LANC_MOVIM"), p("@PCOD_DIV_NF"),
                          p("@PCOD_LANC_NF"), p("@PNF"), p("@PTIPO_INC")},
                         insereDocumentos});
}

bool TransferenciaExiste(db::Database &db, int empresa, int codTrans)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM CE_TRANSFERENCIA_FILIAL WHERE COD_EMP = ?"
                                     " AND COD_TRANS = ?"),
                      {empresa, codTrans})
                .isNull();
}

QList<CabecalhoTransferencia> TransferenciasPendentes(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_TRANS, COD_DIV_ORG, COD_DIV_DEST, STATUS,"
                                         " USUARIO_CAD, DT_HR_CAD FROM CE_TRANSFERENCIA_FILIAL"
                                         " WHERE COD_EMP = ? AND (STATUS IS NULL OR"
                                         " TRIM(STATUS) IN ('', 'A')) ORDER BY COD_TRANS"),
                          {empresa});
    QList<CabecalhoTransferencia> pendentes;
    while (q.next())
        pendentes.append({empresa, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                          q.value(3).toString().trimmed(), q.value(4).toString(),
                          db::toDateTime(q.value(5))});
    return pendentes;
}

int ProximoCodigoTransferencia(db::Database &db, int empresa)
{
    // Numbers recorded before the counter existed are never given again.
    const qint64 maior = db.scalar(QStringLiteral("SELECT COALESCE(MAX(COD_TRANS), 0) FROM"
                                                  " CE_TRANSFERENCIA_FILIAL WHERE COD_EMP = ?"),
                                   {empresa})
                             .toLongLong();
    return int(db::nextCounterValue(db, QStringLiteral("CE_TRANSFERENCIA_FILIAL.COD_TRANS"),
                                    QString::number(empresa), maior));
}

bool GravaTransferencia(db::Database &db, RegistroTransferencia &registro, int tipoInclusao,
                        QString *falha)
{
    // Told after the rollback, or handed to a caller whose own transaction is still open.
    const auto conta = [falha](const QString &texto) {
        if (falha)
            *falha = texto;
        else
            MensagemSistema(texto, QStringLiteral("E"));
    };
    if (falha)
        falha->clear();
    CabecalhoTransferencia &cab = registro.cabecalho;
    const int numeroAntes = cab.codTrans;
    try {
        db::Transaction tx(db);
        if (tipoInclusao == 0 && cab.codTrans == 0)
            cab.codTrans = ProximoCodigoTransferencia(db, cab.empresa);
        chama(db, "SP_ERP_INSERE_CE_TRANSFERENCIA_FILIAL",
              {{QStringLiteral("@PCOD_EMP"), cab.empresa},
               {QStringLiteral("@PCOD_TRANS"), cab.codTrans},
               {QStringLiteral("@PCOD_DIV_ORG"), cab.filialOrigem},
               {QStringLiteral("@PCOD_DIV_DEST"), cab.filialDestino},
               {QStringLiteral("@PSTATUS"), cab.status},
               {QStringLiteral("@PUSUARIO_CAD"), cab.usuarioCad},
               {QStringLiteral("@PDT_HR_CAD"), cab.dtHrCad.isValid() ? QVariant(cab.dtHrCad)
                                                                     : QVariant()},
               {QStringLiteral("@PTIPO_INC"), tipoInclusao}},
              "Erro ao inserir dados da Transferência! Msg Orig.: ");
        if (tipoInclusao == 0)
            for (const ItemRegistroTransferencia &i : registro.itens)
                chama(db, "SP_ERP_INSERE_CE_COMPO_TRANSFERENCIA_FILIAL",
                      {{QStringLiteral("@PCOD_EMP"), cab.empresa},
                       {QStringLiteral("@PCOD_TRANS"), cab.codTrans},
                       {QStringLiteral("@PCOD_PROD"), i.codProd},
                       {QStringLiteral("@PQTD"), i.qtd},
                       {QStringLiteral("@PVR_UNIT"), i.vrUnit},
                       {QStringLiteral("@PPESO_BRUTO"), nulo(i.pesoBruto)},
                       {QStringLiteral("@PPESO_LIQUIDO"), nulo(i.pesoLiquido)}},
                      "Erro ao inserir composição da Transferência! Msg Orig.: ");
        if (registro.documentos) {
            const DocumentosTransferencia &d = *registro.documentos;
            chama(db, "SP_ERP_INSERE_CE_DOCTOS_TRANSFERENCIA_FILIAL",
                  {{QStringLiteral("@PCOD_EMP"), cab.empresa},
                   {QStringLiteral("@PCOD_TRANS"), cab.codTrans},
                   {QStringLiteral("@PCOD_DIV_PED"), nulo(d.codDivPed)},
                   {QStringLiteral("@PCOD_PED"), nulo(d.codPed)},
                   {QStringLiteral("@PCOD_DIV_MOVIM"), nulo(d.codDivMovim)},
                   {QStringLiteral("@PCOD_LANC_MOVIM"), nulo(d.codLancMovim)},
                   {QStringLiteral("@PCOD_DIV_NF"), nulo(d.codDivNF)},
                   {QStringLiteral("@PCOD_LANC_NF"), nulo(d.codLancNF)},
                   {QStringLiteral("@PNF"), nulo(d.nf)},
                   {QStringLiteral("@PTIPO_INC"), tipoInclusao}},
                  "Erro ao inserir documentos da Transferência! Msg Orig.: ");
        }
        tx.commit();
    } catch (const FalhaRegistro &f) {
        cab.codTrans = numeroAntes;
        conta(f.texto);
        return false;
    } catch (const std::exception &e) {
        cab.codTrans = numeroAntes;
        conta(QStringLiteral("Erro ao inserir dados da Transferência! Msg Orig.: ") +
              errorMessage(e));
        return false;
    }
    return true;
}

} // namespace tarvo::sales
