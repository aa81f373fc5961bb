/*
 * Imports a bank statement file into CX_EXTRATO for one holder. ImportaArquivoOFX reads the
 * holder's settings, refuses what can be refused early, then runs a job that parses the whole file
 * before GravaExtratoOFX opens its transaction. That function locks the holder row, skips the
 * transactions already stored and inserts the others, so a failure or cancel before the commit
 * leaves none of them. The counts and the bank mismatch travel back through the result that the
 * job fills by reference.
 */
#include "treasury/extrato_ofx.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::treasury {

namespace {

const QString kArquivoInvalido =
    u"Selecione um arquivo válido para realizar o processo de Conciliação!"_s;

// The size is checked before anything is read, and the read itself stops one byte past the limit,
// so a file that grows between the two steps is not loaded whole.
QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(u"O arquivo %1 não pode ser lido: %2"_s.arg(caminho, f.errorString()));
    if (f.size() > kTamanhoMaximoOFX)
        throw Error(u"O arquivo OFX tem mais de %1 MB!"_s.arg(kTamanhoMaximoOFX / (1024 * 1024)));
    return f.read(kTamanhoMaximoOFX + 1);
}

// Runs inside the caller's transaction and so also sees the lines it has just inserted: a
// transaction repeated within one file is stored once. The amount is compared as text, so "150.00"
// and "150,00" are different amounts.
bool linhaExiste(db::Database &db, const PortadorOFX &p, const TransacaoOFX &t)
{
    QSqlQuery q = db.exec(u"SELECT 1 FROM CX_EXTRATO WHERE COD_EMP = ? AND COD_FIL = ? AND"
                          " COD_PORT = ? AND TRIM(ID_TRANS) = ? AND TRIM(VALOR_TRANS) = ?"_s,
                          {p.codEmp, p.codFil, p.codPort, t.id.trimmed(), t.valor.trimmed()});
    return q.next();
}

void gravaLinha(db::Database &db, const PortadorOFX &p, const ExtratoOFX &e, const TransacaoOFX &t)
{
    // The bank's text goes to VALOR_TRANS unchanged, which linhaExiste compares and
    // SP_ERP_CONSCXEXTRATO reads, while VR_TRANS gets the number: 1502500 ten-thousandths become
    // 150.25.
    const qint64 seq = db::nextCounterValue(db, u"CX_EXTRATO"_s);
    db.exec(u"INSERT INTO CX_EXTRATO (SEQ_EXT, COD_EMP, COD_FIL, COD_PORT, COD_BAN, AGENCIA, CC,"
            " DEB_CRED, DT_TRANSACAO, ID_TRANS, DESC_TRANS, VALOR_TRANS, VR_TRANS) VALUES (?, ?, ?,"
            " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {seq, p.codEmp, p.codFil, p.codPort, e.banco, e.agencia, e.conta, t.debCred,
             t.data.startOfDay(), t.id, t.memo, t.valor, double(t.valorDezMilesimos) / 10000.0});
}

} // namespace

ConfiguracaoOFX ConfiguracaoOFXPortador(db::Database &db, const PortadorOFX &portador)
{
    QSqlQuery q = db.exec(u"SELECT CONC_PORT, PATH_OFX, VALIDA_OFX, CAMPO_ID_OFX, COD_BAN FROM"
                          " CX_PORTADOR WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PORT = ?"_s,
                          {portador.codEmp, portador.codFil, portador.codPort});
    if (!q.next())
        throw Error(u"Portador %1 não encontrado!"_s.arg(portador.codPort));
    ConfiguracaoOFX c;
    // The defaults differ: an unset CONC_PORT leaves the electronic reconciliation on, while the
    // two options below need their exact text to be on.
    c.conciliacaoEletronica = q.value(0).toString().trimmed() != u"N"_s;
    c.pasta = q.value(1).toString();
    c.validaArquivo = q.value(2).toString().trimmed() == u"S"_s;
    c.idPorCheckNum = q.value(3).toString().trimmed() == u"CHECKNUM"_s;
    c.banco = q.value(4).isNull() ? QString() : q.value(4).toString();
    return c;
}

void ConfereArquivoOFXInalterado(const QDateTime &criacao, const QDateTime &alteracao)
{
    if (!criacao.isValid())
        throw Error(u"O sistema de arquivos não informa a data de criação do arquivo; não é"
                    " possível conferir se ele foi alterado para o processo de Conciliação!"_s);
    // Both times go to local time and lose their milliseconds, so 10:15:30.100 and 10:15:30.900
    // are equal but 10:15:31.000 is not.
    const auto segundos = [](const QDateTime &d) {
        return d.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    };
    if (segundos(criacao) != segundos(alteracao))
        throw Error(
            u"O arquivo foi alterado e não é possível utilizá-lo no processo de Conciliação!"_s);
}

void ConfereArquivoOFXInalterado(const QString &caminho)
{
    const QFileInfo info(caminho);
    ConfereArquivoOFXInalterado(info.birthTime(), info.lastModified());
}

GravacaoExtratoOFX GravaExtratoOFX(db::Database &db, const PortadorOFX &portador,
                                   const ExtratoOFX &extrato, jobs::JobControl *controle)
{
    GravacaoExtratoOFX g;
    db::runWithRetries(db, [&] {
        // The block may run again after a failed attempt, so the counts restart from zero;
        // otherwise lines of a rolled back attempt would be counted twice.
        g = {};
        if (controle)
            controle->setMaximum(int(extrato.transacoes.size()));
        db::Transaction tx(db);
        // Must come before the first linhaExiste: the lock lasts until the transaction ends, which
        // keeps the check and the insert of one import together.
        db::lockRows(db,
                     u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_FIL = ? AND"
                     " COD_PORT = ?"_s,
                     {portador.codEmp, portador.codFil, portador.codPort});
        for (const TransacaoOFX &t : extrato.transacoes) {
            if (controle)
                controle->checkCancel();
            ++g.lidas;
            if (!linhaExiste(db, portador, t)) {
                gravaLinha(db, portador, extrato, t);
                ++g.gravadas;
            }
            if (controle)
                controle->advance();
        }
        tx.commit();
    });
    return g;
}

ImportacaoOFX ImportaArquivoOFX(db::Database &db, const PortadorOFX &portador,
                                const QString &caminho)
{
    const ConfiguracaoOFX config = ConfiguracaoOFXPortador(db, portador);
    if (!config.conciliacaoEletronica)
        throw Error(u"Portador selecionado não habilitado para Conciliação Eletrônica!"_s);
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        throw Error(kArquivoInvalido);
    if (config.validaArquivo)
        ConfereArquivoOFXInalterado(caminho);

    ImportacaoOFX r;
    jobs::Job job;
    job.titulo = u"Importação do extrato bancário"_s;
    job.banco = &db;
    // The work captures r, config, portador and caminho by reference, so it must be finished when
    // runJob returns.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        controle.setStatus(u"Lendo o arquivo %1"_s.arg(QFileInfo(caminho).fileName()));
        ExtratoOFX extrato;
        try {
            extrato = LeExtratoOFX(leArquivo(caminho), {config.banco, config.idPorCheckNum});
        } catch (const BancoOFXIncompativel &) {
            // The flag is set before the exception goes on, so the caller can tell another bank's
            // file from other failures, and the job still ends as failed.
            r.bancoIncompativel = true;
            throw;
        }
        controle.setStatus(u"Gravando as transações do extrato"_s);
        r.gravacao = GravaExtratoOFX(banco, portador, extrato, &controle);
    };
    r.desfecho = jobs::runJob(job);
    return r;
}

} // namespace tarvo::treasury
