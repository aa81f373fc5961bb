#include "receivables/serasa_conciliacao.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/records/record_reader.h"
#include "receivables/serasa_registros.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;
using records::RecordReader;

QString dataSerasa(const RecordReader &r)
{
    const QString bruto = r.text("PAGTO_SERASA");
    if (bruto.trimmed().isEmpty())
        return {};
    if (bruto == u"99999999"_s)
        return u"99/99/9999"_s;
    const QDate d = QDate::fromString(bruto, u"yyyyMMdd"_s);
    if (!d.isValid())
        throw Error(u"Linha %1, campo PAGTO_SERASA (posições 58–65): \"%2\" não é uma data"
                    " (yyyymmdd)."_s.arg(r.lineNumber())
                        .arg(bruto));
    return d.toString(u"dd/MM/yyyy"_s);
}

// Every later line but the trailer, checked whole; the lines without a title key are left out.
QList<LinhaConciliacao> linhasDoArquivo(const QList<QByteArray> &linhas)
{
    const int ultima = int(linhas.size());
    if (ultima < 2 || !linhas.last().startsWith("99"))
        throw Error(u"Arquivo de Conciliação incompleto! A última linha (%1) não é o trailer do"
                    " arquivo."_s.arg(ultima));
    const RecordReader trailer(serasa::Trailer(), linhas.last(), ultima);
    qint64 clientes = 0, titulos = 0;
    QList<LinhaConciliacao> out;
    for (int i = 1; i < ultima - 1; ++i) {
        const RecordReader r(serasa::LeituraDetalhe(), linhas[i], i + 1);
        if (linhas[i].startsWith("99"))
            throw Error(u"Arquivo de Conciliação incompleto! A linha %1 é um trailer antes do fim do"
                        " arquivo."_s.arg(i + 1));
        if (linhas[i].startsWith("01")) {
            const QByteArray tipo = linhas[i].mid(16, 2);
            clientes += tipo == "01";
            titulos += tipo == "05";
        }
        LinhaConciliacao l;
        const qint64 titulo = r.number("TITULO");
        l.parcela = int(r.number("PARCELA"));
        const qint64 serie = r.number("SERIE");
        l.tipo = r.trimmed("TIPO").remove(u'0');
        l.dataSerasa = dataSerasa(r);
        if (titulo <= 0 || l.parcela <= 0 || serie <= 0)
            continue;
        if (titulo > std::numeric_limits<int>::max())
            throw Error(
                u"Linha %1, campo TITULO (posições 68–89): número de título inválido."_s.arg(i +
                                                                                             1));
        l.titulo = int(titulo);
        l.serie = QString::number(serie);
        out.append(l);
    }
    // the trailer counts the relationship and title records: one lost or added shows there
    const qint64 clientesTrailer = trailer.number("CLIENTES");
    const qint64 titulosTrailer = trailer.number("TITULOS");
    if (clientesTrailer != clientes || titulosTrailer != titulos)
        throw Error(u"Arquivo de Conciliação incompleto! O trailer conta %1 relacionamentos e %2 títulos"
                    " e o arquivo tem %3 e %4."_s.arg(clientesTrailer).arg(titulosTrailer).arg(clientes).arg(titulos));
    return out;
}

} // namespace

QString DivergenciaConciliacao(const QString &dataSerasa, const QDate &dtPagto)
{
    const QString sistema = dtPagto.isValid() ? dtPagto.toString(u"dd/MM/yyyy"_s) : QString();
    return dataSerasa == sistema ? u"N"_s : u"S"_s;
}

QDate InicioPeriodoConciliacao(const QDate &dataFinal, const QString &periodoArq)
{
    return dataFinal.addDays(periodoArq.trimmed() == u"S"_s ? -7 : -1);
}

RegistrosConciliacao LeRegistrosConciliacao(const QByteArray &conteudo)
{
    RegistrosConciliacao out;
    const QList<QByteArray> linhas = records::splitRecordLines(conteudo);
    if (linhas.isEmpty() || !linhas.first().contains("CONCILIA"))
        return out;
    const RecordReader h(serasa::LeituraHeader(), linhas.first(), 1);
    out.linhas = linhasDoArquivo(linhas);
    out.concilia = true;
    out.cnpj = h.trimmed("CNPJ");
    out.dataFinal = h.date("FIM");
    return out;
}

LeituraConciliacao LeArquivoConciliacao(db::Database &db, int empresa, const QString &arquivo)
{
    LeituraConciliacao out;
    QFile f(arquivo);
    if (!QFileInfo::exists(arquivo))
        return out;
    if (!f.open(QIODevice::ReadOnly))
        throw Error(u"Não foi possível abrir o arquivo "_s + arquivo + u": "_s + f.errorString());
    const RegistrosConciliacao registros = LeRegistrosConciliacao(f.readAll());
    if (!registros.concilia)
        return out;
    const QList<LinhaConciliacao> &chaves = registros.linhas;
    out.concilia = true;
    out.cnpj = registros.cnpj;
    out.dataFinal = registros.dataFinal;
    out.filial = db.scalar(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? AND CNPJ = ?"_s,
                           {empresa, out.cnpj})
                     .toInt();
    if (out.filial == 0) {
        out.aviso = u"O CNPJ "_s + out.cnpj +
                    u" do arquivo de Conciliação não pertence a nenhuma filial da empresa!"_s;
        return out;
    }
    const ParametroSerasa p = LeParametroSerasa(db, empresa, out.filial);
    for (const LinhaConciliacao &l : chaves) {
        QList<TituloSerasa> achados;
        try {
            achados = BuscaTitulosConciliacao(db, empresa, out.filial, l.titulo, l.serie, l.tipo,
                                              l.parcela, p.tipoCli);
        } catch (const Error &e) {
            throw ErroPesquisaConciliacao(
                u"Falha ao realizar a pesquisa de Títulos para Conciliação!"_s + e.message());
        }
        for (TituloSerasa &t : achados) {
            if (!l.dataSerasa.isEmpty() && l.dataSerasa != u"99/99/9999"_s)
                t.dtPgtoSerasa = QDate::fromString(l.dataSerasa, u"dd/MM/yyyy"_s);
            t.divergente = DivergenciaConciliacao(l.dataSerasa, t.dtPagto);
            out.titulos.append(t);
        }
    }
    return out;
}

} // namespace tarvo::receivables
