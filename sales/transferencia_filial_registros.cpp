#include "sales/transferencia_filial_registros.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

template <class T> QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// A routine's failure with its text, told once the transaction has rolled back.
struct FalhaRegistro {
    QString texto;
};

// Runs one routine; its failure is thrown on with `mensagem` before it.
template <class Passo> void chama(Passo &&passo, const char *mensagem)
{
    try {
        passo();
    } catch (const std::exception &e) {
        throw FalhaRegistro{QString::fromUtf8(mensagem) + errorMessage(e)};
    }
}

std::optional<double> numeroOuNulo(const QVariant &valor)
{
    return valor.isNull() ? std::nullopt : std::optional<double>(valor.toDouble());
}

std::optional<int> codigoOuNulo(const QVariant &valor)
{
    return valor.isNull() ? std::nullopt : std::optional<int>(valor.toInt());
}

} // namespace

void SP_ERP_INSERE_CE_TRANSFERENCIA_FILIAL(db::Database &db,
                                           const SP_ERP_INSERE_CE_TRANSFERENCIA_FILIAL_Args &args)
{
    db::Transaction tx(db);
    const QVariantList chave{args.PCOD_EMP, args.PCOD_TRANS};
    if (args.PTIPO_INC == 0) {
        db.exec(QStringLiteral("INSERT INTO CE_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS,"
                               " COD_DIV_ORG, COD_DIV_DEST, STATUS, USUARIO_CAD, DT_HR_CAD)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                chave + QVariantList{args.PCOD_DIV_ORG, args.PCOD_DIV_DEST, args.PSTATUS,
                                     args.PUSUARIO_CAD,
                                     args.PDT_HR_CAD.isValid() ? QVariant(args.PDT_HR_CAD)
                                                               : QVariant()});
        tx.commit();
        return;
    }
    db.exec(QStringLiteral("UPDATE CE_TRANSFERENCIA_FILIAL SET COD_DIV_ORG = ?, COD_DIV_DEST = ?,"
                           " STATUS = ? WHERE COD_EMP = ? AND COD_TRANS = ?"),
            QVariantList{args.PCOD_DIV_ORG, args.PCOD_DIV_DEST, args.PSTATUS} + chave);
    tx.commit();
}

void SP_ERP_INSERE_CE_COMPO_TRANSFERENCIA_FILIAL(
    db::Database &db, const SP_ERP_INSERE_CE_COMPO_TRANSFERENCIA_FILIAL_Args &args)
{
    db::Transaction tx(db);
    // The items of one transfer are written by the workstation that holds its number.
    const int item = db.scalar(QStringLiteral("SELECT COALESCE(MAX(ITEM), 0) + 1 FROM"
                                              " CE_COMPO_TRANSFERENCIA_FILIAL WHERE COD_EMP = ?"
                                              " AND COD_TRANS = ?"),
                               {args.PCOD_EMP, args.PCOD_TRANS})
                         .toInt();
    db.exec(QStringLiteral("INSERT INTO CE_COMPO_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS, ITEM,"
                           " COD_PROD, UNID, QTD, VR_UNIT, PESO_BRUTO, PESO_LIQUIDO)"
                           " SELECT ?, ?, ?, ?, (SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ?"
                           " AND COD_PROD = ?), ?, ?, ?, ?"),
            {args.PCOD_EMP, args.PCOD_TRANS, item, args.PCOD_PROD, args.PCOD_EMP, args.PCOD_PROD,
             args.PQTD, args.PVR_UNIT, orNull(args.PPESO_BRUTO), orNull(args.PPESO_LIQUIDO)});
    tx.commit();
}

void SP_ERP_INSERE_CE_DOCTOS_TRANSFERENCIA_FILIAL(
    db::Database &db, const SP_ERP_INSERE_CE_DOCTOS_TRANSFERENCIA_FILIAL_Args &args)
{
    db::Transaction tx(db);
    const QVariantList valores{orNull(args.PCOD_DIV_PED),    orNull(args.PCOD_PED),
                               orNull(args.PCOD_DIV_MOVIM),  orNull(args.PCOD_LANC_MOVIM),
                               orNull(args.PCOD_DIV_NF),     orNull(args.PCOD_LANC_NF),
                               orNull(args.PNF)};
    const QVariantList chave{args.PCOD_EMP, args.PCOD_TRANS};
    if (args.PTIPO_INC != 0) {
        QSqlQuery q = db.exec(
            QStringLiteral("UPDATE CE_DOCTOS_TRANSFERENCIA_FILIAL SET COD_DIV_PED = ?,"
                           " COD_PED = ?, COD_DIV_MOVIM = ?, COD_LANC_MOVIM = ?, COD_DIV_NF = ?,"
                           " COD_LANC_NF = ?, NF = ? WHERE COD_EMP = ? AND COD_TRANS = ?"),
            valores + chave);
        if (q.numRowsAffected() > 0) {
            tx.commit();
            return;
        }
    }
    db.exec(QStringLiteral("INSERT INTO CE_DOCTOS_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS,"
                           " COD_DIV_PED, COD_PED, COD_DIV_MOVIM, COD_LANC_MOVIM, COD_DIV_NF,"
                           " COD_LANC_NF, NF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            chave + valores);
    tx.commit();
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
        chama(
            [&] {
                SP_ERP_INSERE_CE_TRANSFERENCIA_FILIAL(db, {.PCOD_EMP = cab.empresa,
                                                           .PCOD_TRANS = cab.codTrans,
                                                           .PCOD_DIV_ORG = cab.filialOrigem,
                                                           .PCOD_DIV_DEST = cab.filialDestino,
                                                           .PSTATUS = cab.status,
                                                           .PUSUARIO_CAD = cab.usuarioCad,
                                                           .PDT_HR_CAD = cab.dtHrCad,
                                                           .PTIPO_INC = tipoInclusao});
            },
            "Erro ao inserir dados da Transferência! Msg Orig.: ");
        if (tipoInclusao == 0)
            for (const ItemRegistroTransferencia &i : registro.itens)
                chama(
                    [&] {
                        SP_ERP_INSERE_CE_COMPO_TRANSFERENCIA_FILIAL(
                            db, {.PCOD_EMP = cab.empresa,
                                 .PCOD_TRANS = cab.codTrans,
                                 .PCOD_PROD = i.codProd,
                                 .PQTD = i.qtd,
                                 .PVR_UNIT = i.vrUnit,
                                 .PPESO_BRUTO = numeroOuNulo(i.pesoBruto),
                                 .PPESO_LIQUIDO = numeroOuNulo(i.pesoLiquido)});
                    },
                    "Erro ao inserir composição da Transferência! Msg Orig.: ");
        if (registro.documentos) {
            const DocumentosTransferencia &d = *registro.documentos;
            chama(
                [&] {
                    SP_ERP_INSERE_CE_DOCTOS_TRANSFERENCIA_FILIAL(
                        db, {.PCOD_EMP = cab.empresa,
                             .PCOD_TRANS = cab.codTrans,
                             .PCOD_DIV_PED = codigoOuNulo(d.codDivPed),
                             .PCOD_PED = codigoOuNulo(d.codPed),
                             .PCOD_DIV_MOVIM = codigoOuNulo(d.codDivMovim),
                             .PCOD_LANC_MOVIM = codigoOuNulo(d.codLancMovim),
                             .PCOD_DIV_NF = codigoOuNulo(d.codDivNF),
                             .PCOD_LANC_NF = codigoOuNulo(d.codLancNF),
                             .PNF = codigoOuNulo(d.nf),
                             .PTIPO_INC = tipoInclusao});
                },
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
