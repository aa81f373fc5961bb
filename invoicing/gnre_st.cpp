#include "invoicing/gnre_st.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/database.h"
#include "framework/db/kelm_ini.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/records/delimited_record.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/tax_engine.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QXmlStreamWriter>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// The portal's lot schema namespace.
const QString kNamespaceGnre = u"http://www.gnre.pe.gov.br"_s;

QString semAcento(const QVariant &v)
{
    return RetiraAcentos(v.toString());
}

// The two parts of the list: customers' invoices and suppliers' (payment term 99), with the
// party's state, name and address. `extra` is a fixed fragment.
QString listaSql(bool fornecedor, const QString &extra)
{
    const QString party = fornecedor ? u"TFORNECEDOR P ON P.COD_EMP = L.COD_EMP AND"
                                       " P.COD_FORN = L.COD_CLI"_s
                                     : u"TCLIENTES P ON P.COD_EMP = L.COD_EMP AND"
                                       " P.COD_CLI = L.COD_CLI"_s;
    return u"SELECT L.COD_EMP, L.COD_DIV, L.COD_LANC, L.NF, L.DT_SAIDA, L.DT_EMISSAO,"
           " L.VR_ICMS_SUB, L.GNRE_ST, L.OBS, P.RAZAO_SOCIAL, P.IE, P.ENDERECO,"
           " CI.DESCRICAO AS CIDADE, P.UF, P.CEP, "_s +
           (fornecedor ? u"P.PESSOA"_s : u"P.PESSOA_FJ"_s) +
           u" AS PESSOA, P.TELEFONES, CI.COD_IBGE, D.CNPJ, D.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMIT,"
           " D.COD_CID_IBGE, D.IE AS IE_EMIT, D.ENDERECO AS ENDERECO_EMIT, D.NUMERO,"
           " D.CEP AS CEP_EMIT, D.TELEFONES AS TELEFONES_EMI, D.UF AS UF_EMIT"
           " FROM NF_LANC L JOIN "_s +
           party +
           u" LEFT JOIN TCIDADES CI ON CI.COD_EMP = P.COD_EMP AND CI.COD_CID = P.CIDADE"
           " LEFT JOIN TDIVISAO D ON D.COD_EMP = L.COD_EMP AND D.COD_DIV = L.COD_DIV"
           " WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND P.UF = ? AND L.DT_SAIDA >= ?"
           " AND L.DT_SAIDA < ? AND "_s +
           (fornecedor ? u"L.CPG = 99"_s : u"COALESCE(L.CPG, 0) <> 99"_s) + extra;
}

GuiaGnre guiaDe(const QSqlQuery &q)
{
    GuiaGnre g;
    g.codEmp = q.value(0).toInt();
    g.codDiv = q.value(1).toInt();
    g.codLanc = q.value(2).toInt();
    g.nf = q.value(3).toInt();
    g.dtSaida = db::toDate(q.value(4));
    g.dtEmissao = db::toDate(q.value(5));
    g.vrIcmsSub = ArredondaValor(q.value(6).toDouble(), 2);
    g.gnreSt = q.value(7).toString().trimmed();
    g.obs = semAcento(q.value(8)).left(30);
    g.razaoSocial = semAcento(q.value(9));
    g.ie = semAcento(q.value(10));
    g.endereco = semAcento(q.value(11));
    g.cidade = semAcento(q.value(12));
    g.uf = q.value(13).toString().trimmed();
    g.cep = q.value(14).toString();
    g.pessoa = q.value(15).toString();
    g.telefones = semAcento(q.value(16));
    g.codIbge = q.value(17).toInt();
    g.cnpj = q.value(18).toString().trimmed();
    g.razaoSocialEmit = semAcento(q.value(19));
    g.cidEmit = q.value(20).toInt();
    g.ieEmit = q.value(21).toString().trimmed();
    g.enderecoEmit = semAcento(q.value(22)).trimmed();
    const QString numero = q.value(23).toString().trimmed();
    if (!numero.isEmpty())
        g.enderecoEmit += u", "_s + numero;
    g.cepEmit = q.value(24).toString();
    g.telefonesEmi = q.value(25).toString();
    g.ufEmit = q.value(26).toString().trimmed();
    return g;
}

// The recomputed withheld ICMS of each candidate invoice, for those with an item of internal
// ST rate. Items name their product by its code CODBARRAS.
QHash<int, double> valoresSemConvenio(db::Database &db, int empresa, int filial,
                                      const QString &uf, const QDateTime &de,
                                      const QDateTime &ate)
{
    QSqlQuery q = db.exec(
        u"SELECT I.COD_LANC, I.VR_LV_CONTABIL, I.VR_LV_ICMS, I.ST_ALIQ_ICMS_INTERNA, T.IVA_ST"
        " FROM NF_LANC L JOIN NF_LANC_ITEM I ON I.COD_EMP = L.COD_EMP AND I.COD_DIV = L.COD_DIV"
        " AND I.COD_LANC = L.COD_LANC"
        " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.CODBARRAS = I.PRODUTO"
        " LEFT JOIN CE_PRODUTOS_TRIB T ON T.COD_EMP = L.COD_EMP AND T.COD_PROD = P.COD_PROD"
        " AND T.CFOP = L.CFOP AND T.UF = ?"
        " WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND L.DT_SAIDA >= ? AND L.DT_SAIDA < ?"_s,
        {uf, empresa, filial, de, ate});
    QHash<int, double> valores;
    QSet<int> selecionadas;
    while (q.next()) {
        const int lanc = q.value(0).toInt();
        const double aliq = q.value(3).toDouble();
        if (aliq != 0)
            selecionadas.insert(lanc);
        if (q.value(4).isNull())
            continue;
        LinhaFiscal l;
        l.valor = q.value(1).toDouble();
        l.mva = q.value(4).toDouble();
        l.aliqSt = aliq;
        l.vrIcmsInformado = q.value(2).toDouble();
        TributosLinha t;
        CalculaICMSSTLinha(l, PerfilGnreSemConvenio, t);
        valores[lanc] += t.vrSt;
    }
    QHash<int, double> out;
    for (int lanc : selecionadas)
        out.insert(lanc, valores.value(lanc));
    return out;
}

QString kelmIni(const QString &key, const QString &defaultValue)
{
    const db::KelmIni ini = db::KelmIni::load(homePath(u"KELM.INI"_s));
    const QString v = ini.readString(u"GNRE"_s, key, QString()).trimmed();
    return v.isEmpty() ? defaultValue : v;
}

QString digitosGnre(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

} // namespace

QList<GuiaGnre> PesquisaGnreSt(db::Database &db, int empresa, int filial, const QString &uf,
                               const QDate &dataSaida, bool semConvenio)
{
    const QDateTime de(dataSaida, QTime(0, 0));
    const QDateTime ate(dataSaida.addDays(1), QTime(0, 0));
    const QString filtro = semConvenio ? QString() : u" AND COALESCE(L.VR_ICMS_SUB, 0) <> 0"_s;
    const QVariantList v{empresa, filial, uf, de, ate};
    QSqlQuery q = db.exec(listaSql(false, filtro) + u" UNION ALL "_s + listaSql(true, filtro) +
                              u" ORDER BY 4, 3"_s,
                          v + v);
    QList<GuiaGnre> out;
    while (q.next())
        out << guiaDe(q);
    if (!semConvenio)
        return out;
    const QHash<int, double> valores = valoresSemConvenio(db, empresa, filial, uf, de, ate);
    QList<GuiaGnre> selecionadas;
    for (GuiaGnre &g : out) {
        const auto it = valores.constFind(g.codLanc);
        if (it == valores.constEnd())
            continue;
        g.vrIcmsSub = ArredondaValor(*it, 2);
        selecionadas << g;
    }
    return selecionadas;
}

QByteArray LoteXmlGnre(const QList<GuiaGnre> &guias, bool semConvenio)
{
    // The declaration as the portal shows it, with no line break after it.
    QByteArray body;
    QXmlStreamWriter w(&body);
    w.setAutoFormatting(false);
    w.writeDefaultNamespace(kNamespaceGnre);
    w.writeStartElement(kNamespaceGnre, u"TLote_GNRE"_s);
    w.writeStartElement(kNamespaceGnre, u"guias"_s);
    for (const GuiaGnre &g : guias) {
        w.writeStartElement(kNamespaceGnre, u"TDadosGNRE"_s);
        const auto el = [&w](const QString &name, const QString &value) {
            w.writeTextElement(kNamespaceGnre, name, value);
        };
        el(u"c01_UfFavorecida"_s, g.uf);
        el(u"c02_receita"_s, u"100099"_s);
        el(u"c27_tipoIdentificacaoEmitente"_s, u"1"_s);
        w.writeStartElement(kNamespaceGnre, u"c03_idContribuinteEmitente"_s);
        el(u"CNPJ"_s, g.cnpj);
        w.writeEndElement();
        el(u"c28_tipoDocOrigem"_s, u"10"_s);
        el(u"c04_docOrigem"_s, QString::number(g.nf));
        el(u"c06_valorPrincipal"_s, QString::number(ArredondaValor(g.vrIcmsSub, 2), 'f', 2));
        el(u"c14_dataVencimento"_s, g.dtSaida.toString(u"yyyy-MM-dd"_s));
        el(u"c16_razaoSocialEmitente"_s, g.razaoSocialEmit);
        if (!semConvenio)
            el(u"c17_inscricaoEstadualEmitente"_s, QString(g.ieEmit).remove(u'.'));
        el(u"c18_enderecoEmitente"_s, g.enderecoEmit);
        // The municipality part of the seven-digit IBGE code.
        el(u"c19_municipioEmitente"_s, QString::number(g.cidEmit).mid(2, 5));
        el(u"c20_ufEnderecoEmitente"_s, g.ufEmit);
        el(u"c21_cepEmitente"_s, g.cepEmit);
        QString fone = g.telefonesEmi;
        fone.remove(u')').remove(u'(').remove(u' ');
        el(u"c22_telefoneEmitente"_s, fone.left(11));
        el(u"c33_dataPagamento"_s, g.dtSaida.toString(u"yyyy-MM-dd"_s));
        w.writeEndElement();
    }
    w.writeEndElement(); // guias
    w.writeEndElement(); // TLote_GNRE (writeEndDocument would add a line break)
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>") + body;
}

ResultadoLotesGnre GeraLotesGnre(db::Database &db, const QList<GuiaGnre> &guias,
                                 bool semConvenio,
                                 const std::function<std::optional<QString>(int arquivo)> &caminho)
{
    ResultadoLotesGnre r;
    qsizetype completas = 0;
    for (qsizetype inicio = 0; inicio < guias.size(); inicio += kGuiasPorLoteGnre) {
        const std::optional<QString> path = caminho(int(r.arquivos.size()) + 1);
        if (!path) {
            r.cancelado = true;
            return r; // the files already written stay; nothing is marked
        }
        const QList<GuiaGnre> lote = guias.mid(inicio, kGuiasPorLoteGnre);
        try {
            records::gravaArquivoCompleto(*path, LoteXmlGnre(lote, semConvenio));
        } catch (const Error &e) {
            r.falha = e.message();
            break;
        }
        r.arquivos << *path;
        completas += lote.size();
    }
    db::Transaction tx(db);
    for (qsizetype i = 0; i < completas; ++i)
        MarcaGnreProduzida(db, guias[i].codEmp, guias[i].codDiv, guias[i].codLanc);
    tx.commit();
    r.guiasMarcadas = int(completas);
    return r;
}

RegistroGnreTexto RegistroTextoGnre(const GuiaGnre &g)
{
    RegistroGnreTexto r;
    const QString valor = formatFloat(ArredondaValor(g.vrIcmsSub, 2), 2, false);
    QString cep = digitosGnre(g.cep.trimmed());
    if (cep.size() == 8) {
        cep = cep.left(5) + u'-' + cep.mid(5);
    } else {
        r.cepInvalido = true;
        cep.clear();
    }
    records::DelimitedRecord rec(u'\t');
    rec.text(g.uf)
        .text(u"100099"_s)
        .text(RetiraPontuacao(g.cnpj))
        .number(records::numeric("NF", 1, 6), g.nf)
        .text(u" "_s)
        .text(valor)
        .text(u"0,00"_s)
        .text(u"0,00"_s)
        .text(u"0,00"_s)
        .text(valor)
        .text(g.dtSaida.toString(u"dd/MM/yyyy"_s))
        .text(QString())
        .text(g.razaoSocial.trimmed())
        .text(RetiraPontuacao(g.ie))
        .text(g.endereco.trimmed())
        .text(g.cidade.trimmed())
        .text(g.uf)
        .text(cep)
        .text(RetiraPontuacao(g.telefones).trimmed())
        .text(g.obs.trimmed())
        .text(QString());
    records::DelimitedFile f(records::DelimitedFile::Encoding::Cp1252);
    f.add(rec);
    r.bytes = f.bytes();
    return r;
}

ResultadoGnreTexto GeraGnreTexto(db::Database &db, const GuiaGnre &guia, const QString &pasta,
                                 const QString &programa)
{
    if (!QDir(pasta).exists())
        throw Error(u"Diretório "_s + pasta + u" não existe ou está inacessível!"_s);
    ResultadoGnreTexto r;
    const RegistroGnreTexto registro = RegistroTextoGnre(guia);
    r.cepInvalido = registro.cepInvalido;
    r.arquivo = QDir(pasta).filePath(u"GNRE.TXT"_s);
    records::gravaArquivoCompleto(r.arquivo, registro.bytes);
    if (!programa.trimmed().isEmpty()) {
        // The command and its arguments as configured, the file's path last; no shell.
        QStringList partes = QProcess::splitCommand(programa);
        const QString executavel = partes.isEmpty() ? QString() : partes.takeFirst();
        r.programaIniciado = QProcess::startDetached(executavel, partes << r.arquivo);
        if (!r.programaIniciado)
            throw Error(u"Problemas com a instalação da GNRE. Entre em contato com o suporte "
                        "técnico."_s);
    }
    const QDateTime agora = db::DataHoraServidor(db);
    const QString copia = QDir(pasta).filePath(u"GNRE"_s + agora.toString(u"ddMMyyyy_HHmmss"_s) +
                                               u".txt"_s);
    if (!QFile::exists(copia))
        QFile::copy(r.arquivo, copia);
    MarcaGnreProduzida(db, guia.codEmp, guia.codDiv, guia.codLanc);
    return r;
}

QString PastaGnre()
{
    return kelmIni(u"PASTA"_s, homePath(u"GNRE"_s));
}

QString ProgramaGnre()
{
    return kelmIni(u"PROGRAMA"_s, QString());
}

void SP_ERP_ATUALIZA_GNRE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PLANC)
{
    db.exec(u"UPDATE NF_LANC SET GNRE_ST = '1', DATA_GERACAO_GNRE_ST = ? WHERE "_s +
                CondicaoNotaPorChave(db),
            {db::DataHoraServidor(db), PCOD_EMP, PCOD_DIV, PLANC});
}

void MarcaGnreProduzida(db::Database &db, int empresa, int filial, int codLanc)
{
    SP_ERP_ATUALIZA_GNRE(db, empresa, filial, codLanc);
}

} // namespace tarvo::invoicing
