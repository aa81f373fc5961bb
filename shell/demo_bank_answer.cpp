#include "shell/demo_bank_answer.h"

#include "collection/retorno_demo_santander.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/records/record_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

QString RespondeRemessaDemonstracao(db::Database &db, int company, const QString &arquivoRemessa,
                                    const QDate &data)
{
    QFile remessa(arquivoRemessa);
    if (!remessa.open(QIODevice::ReadOnly))
        throw Error(u"Arquivo de remessa não encontrado: %1"_s.arg(arquivoRemessa));
    const QList<QByteArray> linhas = records::splitRecordLines(remessa.readAll());
    QSqlQuery carteira = db.exec(u"SELECT AGENCIA, CONTACORRENTE, DIRRETORNO FROM CB_CARCOB"
                                 " WHERE COD_EMP = ? AND COD_BAN = '033' ORDER BY COD_CAR"_s,
                                 {company});
    if (!carteira.next())
        throw Error(u"A empresa não tem carteira de cobrança do Santander."_s);
    const QList<QByteArray> retorno = collection::RetornoDemoSantander400(
        linhas, {carteira.value(0).toString(), carteira.value(1).toString()}, data,
        collection::RespostaDemoPadrao);
    // Where the capture's file dialog opens: the portfolio's return folder, else beside the
    // remittance.
    const QFileInfo origem(arquivoRemessa);
    const QString pastaRetorno = carteira.value(2).toString().trimmed();
    const QDir pasta = pastaRetorno.isEmpty() ? origem.dir() : QDir(pastaRetorno);
    if (!pasta.exists())
        throw Error(u"A pasta de retorno da carteira não existe: %1"_s.arg(pastaRetorno));
    const QString destino = pasta.filePath(origem.completeBaseName() + u".RET"_s);
    // Whole or not at all: a capture must never find half a return under its name.
    QSaveFile saida(destino);
    bool gravado = saida.open(QIODevice::WriteOnly);
    for (const QByteArray &l : retorno)
        gravado = gravado && saida.write(l + "\r\n") == l.size() + 2;
    if (!gravado || !saida.commit())
        throw Error(u"Não foi possível gravar o arquivo de retorno: %1"_s.arg(destino));
    return destino;
}

} // namespace tarvo::shell
