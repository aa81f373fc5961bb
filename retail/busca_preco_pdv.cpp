/*
 * Builds the fixed-width price file of a product list and writes it to a folder.
 * GeraArquivoBuscaPreco drives the rest: it settles the file name, checks the folder, has the
 * lines built by the query function, then encodes and writes them in one go. Refusals come back
 * before the database is read, and exceptions after that point become the error text, so the
 * caller finds one of refusal, error or success filled.
 */
#include "retail/busca_preco_pdv.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/database.h"
#include "framework/records/delimited_record.h"

#include <QDir>
#include <QSqlQuery>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// The characters a file name may not hold, in the order they are looked for.
const QString caracteresRecusados =
    u"!#$%¨&*()+=§¬¢¹²³£´`çÇ,;:<>~^?/|[]{}ºª°"_s;

QString linhaBuscaPreco(const QString &codigo, const QString &descricao, double preco)
{
    // Format 'f' gives neither exponent nor thousands separator: 1234.5 becomes "1234,50", which
    // is then padded with 14 blanks on the left.
    const QString valor = QString::number(ArredondaValor(preco, 2), 'f', 2).replace(u'.', u',');
    // leftJustified and rightJustified pad but do not cut, so a longer value would push the
    // following columns out of place. One such product stops the whole file.
    if (codigo.size() > 25 || descricao.size() > 60 || valor.size() > 21)
        throw Error(u"O produto %1 não cabe na linha do arquivo de busca de preço."_s.arg(codigo));
    return codigo.leftJustified(25, u' ') + u' ' + descricao.leftJustified(60, u' ') + u' ' +
           valor.rightJustified(21, u' ');
}

} // namespace

db::RowSet PRC_ERP_GER_ARQ_BUSCA_PRECO(db::Database &db, int PCOD_EMP, const QString &PCOD_LSTPRC,
                                       int PMODELO)
{
    db::RowSet linhas;
    linhas.columns = {u"LINHA"_s};
    // A model other than 0 gives the column without rows, not an error.
    if (PMODELO != 0)
        return linhas;
    // A bar code of blanks only is turned into null, so the product code takes its place.
    QSqlQuery q = db.exec(
        u"SELECT COALESCE(NULLIF(TRIM(P.PROCODBAR), ''), CAST(P.COD_PROD AS VARCHAR(25))), "
        "P.DESCRICAO, I.VR_VENDA FROM VD_LISTAPRECO_ITEM I JOIN CE_PRODUTOS P ON P.COD_EMP = "
        "I.COD_EMP AND P.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ? AND I.COD_LSTPRC = ? AND "
        "I.ATIVO = 'S' ORDER BY P.COD_PROD"_s,
        {PCOD_EMP, PCOD_LSTPRC.trimmed()});
    while (q.next())
        linhas.rows.append({linhaBuscaPreco(q.value(0).toString().trimmed(),
                                            q.value(1).toString().trimmed(),
                                            q.value(2).toDouble())});
    return linhas;
}

QString NomeArquivoBuscaPreco(const QString &nome, QString &recusa)
{
    // Cleared first, because the caller tells refusal from success by whether this text is empty.
    recusa.clear();
    const QString limpo = nome.trimmed();
    if (limpo.isEmpty()) {
        recusa = u"Informe o nome do arquivo!"_s;
        return {};
    }
    for (QChar c : caracteresRecusados)
        if (limpo.contains(c)) {
            recusa = u"Não é permitido caractere especial no Nome do Arquivo!"_s;
            return {};
        }
    // A name of more than 30 characters would not fit the box the clerk typed it in.
    if (limpo.size() > 30) {
        recusa = u"O campo Nome do Arquivo excede 30 caracteres."_s;
        return {};
    }
    // Added after the length test, so the suffix does not count towards the 30 characters.
    return AcrescentaSufixo(limpo, u".TXT"_s, 4);
}

ResultadoBuscaPreco GeraArquivoBuscaPreco(db::Database &db, int empresa, const QString &lista,
                                          const QString &pasta, const QString &nome)
{
    ResultadoBuscaPreco r;
    r.nomeArquivo = NomeArquivoBuscaPreco(nome, r.recusa);
    if (!r.recusa.isEmpty())
        return r;
    // The blank case needs its own test: QDir with an empty path means the current directory,
    // which exists.
    if (pasta.trimmed().isEmpty() || !QDir(pasta.trimmed()).exists()) {
        r.recusa = u"Selecione o diretório para gravação do arquivo!"_s;
        return r;
    }
    try {
        const db::RowSet linhas = PRC_ERP_GER_ARQ_BUSCA_PRECO(db, empresa, lista, 0);
        // The content is complete in memory before the write, so a product that does not fit
        // leaves no partly written file.
        QByteArray conteudo;
        // cp1252 takes one byte per character, so column widths in characters stay widths in
        // bytes; in UTF-8 a "Ç" would shift the price by one. The last line ends in CR LF too.
        for (const QVariantList &l : linhas.rows)
            conteudo += toCp1252(l.value(0).toString()) + "\r\n";
        records::gravaArquivoCompleto(QDir(pasta.trimmed()).filePath(r.nomeArquivo), conteudo);
    } catch (const std::exception &e) {
        r.erro = u"Erro ao gerar o arquivo. Geração não concluida. Msg Org: "_s + errorMessage(e);
        return r;
    }
    r.sucesso = u"Arquivo Gerado com Sucesso! Verifique o arquivo em: "_s + pasta.trimmed();
    return r;
}

} // namespace tarvo::retail
