#include "logistics/regras/retorno_store_wms.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/ftp_client.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "framework/db/value_slices.h"
#include "framework/records/record_reader.h"
#include "logistics/regras/layouts_store_wms.h"
#include "logistics/regras/parceiros_log_param.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString tabelaA01(const QString &tipo)
{
    return tipo == u"01"_s ? u"LG_PARCEIROS_STORE_A01_ENTRADA"_s : u"LG_PARCEIROS_STORE_A01_SAIDA"_s;
}

QString tabelaA02(const QString &tipo)
{
    return tipo == u"02"_s ? u"LG_PARCEIROS_STORE_A02_ENTRADA"_s : u"LG_PARCEIROS_STORE_A02_SAIDA"_s;
}

} // namespace

void PRC_ERP_PARCEIROS_STORE_INSERE_A01(db::Database &db,
                                        const PRC_ERP_PARCEIROS_STORE_INSERE_A01_Args &args)
{
    db::Transaction tx(db);
    const QString tipo = args.PTIPOREGISTRO;
    db.exec(u"INSERT INTO "_s + tabelaA01(tipo) +
                u" (COD_EMP, ID_INTEGRACAO, ID_RELACAO, TIPOREGISTRO, TIPODOCUMENTO,"
                " SERIEDOCUMENTO, NUMERODOCUMENTO, DATAEMISSAO, VALORTOTALDOCUMENTO,"
                " VALORTOTALPRODUTO, CODIGOEMPRESA, DATAMOVIMENTO, PESOBRUTO, PESOLIQUIDO,"
                " TIPOPESSOAEMPRESA, ESTADODOCUMENTO, USUARIO, DATA_HORA, NOME_ARQUIVO,"
                " INTEGRADO, INFORMACAOADICIONAL1)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {args.PCOD_EMP, args.PID_INTEGRACAO, args.PID_RELACAO, tipo, args.PTIPODOCUMENTO,
             args.PSERIEDOCUMENTO, args.PNUMERODOCUMENTO, args.PDATAEMISSAO,
             args.PVALORTOTALDOCUMENTO, args.PVALORTOTALPRODUTO, args.PCODIGOEMPRESA,
             args.PDATAMOVIMENTO, args.PPESOBRUTO, args.PPESOLIQUIDO, args.PTIPOPESSOAEMPRESA,
             args.PESTADODOCUMENTO, args.PUSUARIO, args.PDATA_HORA, args.PNOME_ARQUIVO,
             args.PINTEGRADO, args.PINFORMACAOADICIONAL1});
    tx.commit();
}

void PRC_ERP_PARCEIROS_STORE_INSERE_A02(db::Database &db,
                                        const PRC_ERP_PARCEIROS_STORE_INSERE_A02_Args &args)
{
    db::Transaction tx(db);
    const QString tabela = tabelaA02(args.PTIPOREGISTRO);
    const int id = app::ProximoCodigo(db, u"ID_ITEM"_s, tabela);
    db.exec(u"INSERT INTO "_s + tabela +
                u" (ID_ITEM, COD_EMP, ID_RELACAO, TIPOREGISTRO, TIPODOCUMENTO,"
                " SERIEDOCUMENTO, NUMERODOCUMENTO, CODIGOPRODUTO, QUANTIDADE, TIPOUC,"
                " FATORTIPOUC, SEQUENCIAITEM, PESOBRUTO, PESOLIQUIDO, VALORUNITARIO,"
                " VALORDESCONTO, USUARIO, DATA_HORA)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {id, args.PCOD_EMP, args.PID_RELACAO, args.PTIPOREGISTRO, args.PTIPODOCUMENTO,
             args.PSERIEDOCUMENTO, args.PNUMERODOCUMENTO, args.PCODIGOPRODUTO, args.PQUANTIDADE,
             args.PTIPOUC, args.PFATORTIPOUC, args.PSEQUENCIAITEM, args.PPESOBRUTO,
             args.PPESOLIQUIDO, args.PVALORUNITARIO, args.PVALORDESCONTO, args.PUSUARIO,
             args.PDATA_HORA});
    tx.commit();
}

namespace {

// Values per statement of the keyed reads: the driver finds each bound value by its name, in a
// time that grows with the square of the values of one statement.
constexpr qsizetype kPorComando = 100;

// Runs `ler(marcas, valores)` for each slice of at most kPorComando of the values.
template <typename Ler> void emFatias(const QVariantList &valores, const Ler &ler)
{
    for (qsizetype de = 0; de < valores.size(); de += kPorComando) {
        const QVariantList fatia = valores.mid(de, kPorComando);
        ler(db::placeholderList(fatia.size()), fatia);
    }
}

// An ERP entry waiting for the warehouse: its series, supplier's name and quantities by product.
struct EntradaAguardando {
    qint64 lanc = 0;
    QString serie;
    QString razao;
    QMap<QString, double> qtds;
    QMap<QString, QString> descricoes;
};

// The company's entries waiting for the warehouse of the given documents, each document's list
// by supplier in entry order, with their items: a few keyed statements for the whole file.
QHash<QPair<qint64, qint64>, QList<EntradaAguardando>>
entradasAguardando(db::Database &db, const QVariant &emp, const QVariantList &docs)
{
    QHash<QPair<qint64, qint64>, QList<EntradaAguardando>> porDocumento;
    QHash<qint64, QPair<qint64, qint64>> chaveDoLanc;
    QVariantList lancs;
    emFatias(docs, [&](const QString &marcas, const QVariantList &fatia) {
        QSqlQuery m = db.exec(u"SELECT M.COD_FORN, M.DOC, M.LANC, M.SERIE, F.RAZAO_SOCIAL"
                              " FROM CE_MOVIM_NPROC M LEFT JOIN TFORNECEDOR F"
                              " ON F.COD_EMP = M.COD_EMP AND F.COD_FORN = M.COD_FORN"
                              " WHERE M.COD_EMP = ? AND M.DOC IN (%1) AND M.INTEGRA_STORE = 'S'"
                              " AND M.INTEGRADO_STORE = 'N' ORDER BY M.LANC"_s.arg(marcas),
                              QVariantList{emp} + fatia);
        while (m.next()) {
            const QPair<qint64, qint64> chave{m.value(0).toLongLong(), m.value(1).toLongLong()};
            EntradaAguardando e;
            e.lanc = m.value(2).toLongLong();
            e.serie = m.value(3).toString();
            e.razao = m.value(4).toString();
            porDocumento[chave].append(e);
            chaveDoLanc.insert(e.lanc, chave);
            lancs << e.lanc;
        }
    });
    emFatias(lancs, [&](const QString &marcas, const QVariantList &fatia) {
        QSqlQuery it = db.exec(u"SELECT I.LANC, TRIM(I.PRODUTO), SUM(I.QTD), MAX(PR.DESCRICAO)"
                               " FROM CE_MOVIM_ITEM_NPROC I LEFT JOIN CE_PRODUTOS PR"
                               " ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s +
                                   db.dialect().integerCode(u"TRIM(I.PRODUTO)"_s) +
                                   u" WHERE I.COD_EMP = ? AND I.LANC IN (%1)"
                                   " GROUP BY I.LANC, TRIM(I.PRODUTO)"_s.arg(marcas),
                               QVariantList{emp} + fatia);
        while (it.next()) {
            const qint64 lanc = it.value(0).toLongLong();
            for (EntradaAguardando &e : porDocumento[chaveDoLanc.value(lanc)]) {
                if (e.lanc != lanc)
                    continue;
                e.qtds[it.value(1).toString()] = it.value(2).toDouble();
                e.descricoes[it.value(1).toString()] = it.value(3).toString();
            }
        }
    });
    return porDocumento;
}

// The warehouse's quantities by product of each header (ID_RELACAO).
QHash<qint64, QMap<QString, double>> quantidadesArmazem(db::Database &db,
                                                        const QVariantList &relacoes)
{
    QHash<qint64, QMap<QString, double>> porRelacao;
    emFatias(relacoes, [&](const QString &marcas, const QVariantList &fatia) {
        QSqlQuery w = db.exec(u"SELECT ID_RELACAO, TRIM(CODIGOPRODUTO), SUM(QUANTIDADE)"
                              " FROM LG_PARCEIROS_STORE_A02_ENTRADA WHERE ID_RELACAO IN (%1)"
                              " GROUP BY ID_RELACAO, TRIM(CODIGOPRODUTO)"_s.arg(marcas),
                              fatia);
        while (w.next())
            porRelacao[w.value(0).toLongLong()][w.value(1).toString()] = w.value(2).toDouble();
    });
    return porRelacao;
}

} // namespace

db::RowSet PRC_ERP_PROCESSA_DADOS_ENTRADA_STORE(db::Database &db, int PID_INTEGRACAO)
{
    db::Transaction tx(db);
    const QVariant id = PID_INTEGRACAO;
    db::RowSet out;
    out.columns = {u"TIPO"_s, u"COD_FORN"_s, u"RAZAO_SOCIAL"_s, u"DOC"_s, u"SERIE"_s,
                   u"COD_PROD"_s, u"DESCRICAO"_s, u"QTD"_s, u"QUANTIDADE"_s};
    QSqlQuery h = db.exec(u"SELECT H.ID_RELACAO, H.COD_EMP, H.CODIGOEMPRESA, H.NUMERODOCUMENTO,"
                          " H.SERIEDOCUMENTO FROM LG_PARCEIROS_STORE_A01_ENTRADA H"
                          " WHERE H.ID_INTEGRACAO = ? ORDER BY H.ID_RELACAO"_s,
                          {id});
    const db::RowSet cabecalhos = db::RowSet::fromQuery(h);
    // The file's documents and headers by company, read in keyed slices.
    QMap<qint64, QVariantList> docsPorEmpresa;
    QSet<QPair<qint64, qint64>> vistos;
    QVariantList relacoes;
    for (qsizetype i = 0; i < cabecalhos.size(); ++i) {
        const qint64 emp = cabecalhos.value(i, u"COD_EMP"_s).toLongLong();
        const QVariant doc = cabecalhos.value(i, u"NUMERODOCUMENTO"_s);
        if (!doc.isNull() && !vistos.contains({emp, doc.toLongLong()})) {
            vistos.insert({emp, doc.toLongLong()});
            docsPorEmpresa[emp] << doc;
        }
        relacoes << cabecalhos.value(i, u"ID_RELACAO"_s);
    }
    QHash<qint64, QHash<QPair<qint64, qint64>, QList<EntradaAguardando>>> aguardando;
    for (auto e = docsPorEmpresa.constBegin(); e != docsPorEmpresa.constEnd(); ++e)
        aguardando.insert(e.key(), entradasAguardando(db, e.key(), e.value()));
    const QHash<qint64, QMap<QString, double>> armazem = quantidadesArmazem(db, relacoes);

    QMap<qint64, QVariantList> liberados;
    for (qsizetype i = 0; i < cabecalhos.size(); ++i) {
        const QVariant emp = cabecalhos.value(i, u"COD_EMP"_s);
        const QVariant forn = cabecalhos.value(i, u"CODIGOEMPRESA"_s);
        const QVariant doc = cabecalhos.value(i, u"NUMERODOCUMENTO"_s);
        // The document's first entry not released by an earlier header of the file.
        QList<EntradaAguardando> &candidatas =
            aguardando[emp.toLongLong()][{forn.toLongLong(), doc.toLongLong()}];
        const EntradaAguardando *entrada =
            forn.isNull() || doc.isNull() || candidatas.isEmpty() ? nullptr : &candidatas.first();
        // Quantities by product: the ERP's entry against the warehouse's items.
        QMap<QString, QPair<double, double>> qtds;
        if (entrada)
            for (auto q = entrada->qtds.constBegin(); q != entrada->qtds.constEnd(); ++q)
                qtds[q.key()].first = q.value();
        const QMap<QString, double> doArmazem =
            armazem.value(cabecalhos.value(i, u"ID_RELACAO"_s).toLongLong());
        for (auto q = doArmazem.constBegin(); q != doArmazem.constEnd(); ++q)
            qtds[q.key()].second = q.value();
        bool confere = entrada != nullptr;
        for (auto q = qtds.constBegin(); q != qtds.constEnd(); ++q) {
            const bool igual = qAbs(q->first - q->second) < 0.0005;
            confere = confere && igual;
            const QString tipo = !entrada         ? u"NÃO ENCONTRADO"_s
                                 : q->second == 0 ? u"NÃO CONFIRMADO"_s
                                 : igual          ? u"CONFERIDO"_s
                                                  : u"DIVERGENTE"_s;
            out.rows.append({tipo, forn, entrada ? entrada->razao : QString(), doc,
                             entrada ? entrada->serie : QString(), q.key(),
                             entrada ? entrada->descricoes.value(q.key()) : QString(), q->first,
                             q->second});
        }
        if (confere) {
            liberados[emp.toLongLong()] << entrada->lanc;
            candidatas.removeFirst();
        }
    }
    for (auto l = liberados.constBegin(); l != liberados.constEnd(); ++l)
        emFatias(l.value(), [&](const QString &marcas, const QVariantList &fatia) {
            db.exec(u"UPDATE CE_MOVIM_NPROC SET INTEGRADO_STORE = 'S' WHERE COD_EMP = ?"
                    " AND LANC IN (%1)"_s.arg(marcas),
                    QVariantList{l.key()} + fatia);
        });
    db.exec(u"UPDATE LG_PARCEIROS_STORE_A01_ENTRADA SET INTEGRADO = 'S' WHERE ID_INTEGRACAO = ?"_s,
            {id});
    tx.commit();
    return out;
}

db::RowSet PRC_ERP_PROCESSA_DADOS_SAIDA_STORE(db::Database &db, int PID_INTEGRACAO)
{
    db::Transaction tx(db);
    const QVariant id = PID_INTEGRACAO;
    QSqlQuery q = db.exec(u"SELECT P.COD_CLI, C.RAZAO_SOCIAL, H.NUMERODOCUMENTO, H.PESOBRUTO,"
                          " H.PESOLIQUIDO FROM LG_PARCEIROS_STORE_A01_SAIDA H"
                          " LEFT JOIN PV_PEDIDO P ON P.COD_EMP = H.COD_EMP"
                          " AND P.COD_PED = H.NUMERODOCUMENTO"
                          " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                          " WHERE H.ID_INTEGRACAO = ? ORDER BY H.ID_RELACAO"_s,
                          {id});
    db::RowSet rows = db::RowSet::fromQuery(q);
    db.exec(u"UPDATE LG_PARCEIROS_STORE_A01_SAIDA SET INTEGRADO = 'S' WHERE ID_INTEGRACAO = ?"_s,
            {id});
    tx.commit();
    return rows;
}

ResultadoStore ValidaArquivoRetorno(db::Database &db, const QString &nome)
{
    if (nome.trimmed().isEmpty())
        return {false, u"Não há arquivos para integração no diretório padrão."_s, u"I"_s};
    const QString prefixo = nome.left(6);
    if (nome.trimmed().size() != 29 || (prefixo != u"ediDe_"_s && prefixo != u"ediDs_"_s))
        return {false, u"Nome do arquivo inválido."_s, u"E"_s};
    QSqlQuery q = db.exec(u"SELECT 1 FROM LG_PARCEIROS_STORE_ARQUIVOS WHERE NOME_ARQUIVO = ?"_s,
                          {nome.trimmed()});
    if (q.next())
        return {false, u"Arquivo já integrado."_s, u"I"_s};
    return {true, {}, u"I"_s};
}

namespace {

FtpClient ftpDe(db::Database &db, const ParametrosParceiroLog &p)
{
    return FtpClient(FtpConfig::fromAddress(p.ftpEndereco, p.ftpUsuario.trimmed(),
                                                  SenhaFtpParceiro(db, p)));
}

// Copies the remote confirmation files into the local folder; the failure's message, if any.
ResultadoStore baixaArquivosFtp(db::Database &db, const ParametrosParceiroLog &p)
{
    const FtpClient ftp = ftpDe(db, p);
    try {
        ftp.connect();
    } catch (const Error &e) {
        return {false, u"Falha ao conectar ao FTP! Msg.Original: "_s + e.message(), u"E"_s};
    }
    try {
        for (const QString &nome : ftp.list(p.ftpConf, u"ediD*.txt"_s)) {
            QSaveFile f(QDir(p.dirConf.trimmed()).filePath(nome));
            if (!f.open(QIODevice::WriteOnly) || f.write(ftp.download(p.ftpConf, nome)) < 0
                || !f.commit())
                throw Error(u"Não foi possível gravar o arquivo "_s + f.fileName() + u"."_s);
        }
    } catch (const Error &e) {
        return {false, u"Falha ao fazer o download dos arquivos no FTP! Msg.Original: "_s +
                           e.message(),
                u"E"_s};
    }
    return {true, {}, u"I"_s};
}

} // namespace

ListaRetorno ListaArquivosRetorno(db::Database &db, const ParametrosParceiroLog &p)
{
    ListaRetorno r;
    if (p.viaFtp()) {
        r.aviso = baixaArquivosFtp(db, p);
        if (!r.aviso.mensagem.isEmpty())
            return r;
    }
    const QDir pasta(p.dirConf.trimmed());
    if (p.dirConf.trimmed().isEmpty() || !pasta.exists()) {
        r.aviso = {false,
                   u"Não existem arquivos no diretório parametrizado. Verifique a parametrização!"_s,
                   u"E"_s};
        return r;
    }
    const QStringList todos =
        pasta.entryList({u"*.TXT"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (todos.isEmpty()) {
        r.aviso = {false, u"Não existem arquivos de Confirmação no diretório."_s, u"I"_s};
        return r;
    }
    for (const QString &nome : todos) {
        if (!nome.startsWith(u'_'))
            r.arquivos << nome;
    }
    return r;
}

namespace {

struct FalhaImportacao {
    QString mensagem;
};

// A number of the confirmation for a NUMERIC(precisao, escala) column: refused when its integer
// part does not fit, as PostgreSQL refuses it (SQLite would keep it).
double cabeNumero(double valor, int precisao, int escala, const char *campo)
{
    if (std::fabs(valor) >= std::pow(10.0, precisao - escala))
        throw Error(u"O valor %1 não cabe em %2."_s.arg(valor, 0, 'f', escala)
                        .arg(QString::fromLatin1(campo)));
    return valor;
}

// A text of the confirmation for a column of `largura` characters: trimmed, refused when longer.
QString cabe(const QString &texto, int largura, const char *campo)
{
    const QString t = texto.trimmed();
    if (t.size() > largura)
        throw Error(u"'%1' não cabe em %2 (%3 caracteres)."_s.arg(t, QString::fromLatin1(campo))
                        .arg(largura));
    return t;
}

// The document number a header line names, as read before its other fields.
qint64 numeroDoCabecalho(const QByteArray &linha, const QString &tipo, qint64 anterior)
{
    const QString texto = (tipo == u"01"_s ? records::textAt(linha, 214, 10)
                                           : records::textAt(linha, 217, 7))
                              .trimmed();
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    return texto.isEmpty() ? 0 : ok ? n : anterior;
}

void importaLinhas(db::Database &db, int company, const QString &nome, const QByteArray &bytes,
                   bool entrada, int idIntegracao)
{
    const QString usuario = db::currentNickname();
    const QDateTime agora = db::DataHoraServidor(db);
    const QString tabela = entrada ? u"LG_PARCEIROS_STORE_A01_ENTRADA"_s
                                   : u"LG_PARCEIROS_STORE_A01_SAIDA"_s;
    qint64 relacao = 0;
    qint64 documento = 0;
    const records::RecordLines arquivo = records::readRecordLines(bytes);
    int numeroLinha = 0;
    for (const QByteArray &linha : arquivo.lines) {
        ++numeroLinha;
        const QString tipo = records::textAt(linha, 1, 2);
        if (ConfirmacaoCabecalho(tipo)) {
            documento = numeroDoCabecalho(linha, tipo, documento);
            try {
                const RegistroConfirmacao r = LeRegistroConfirmacao(linha, arquivo.encoding);
                relacao = app::ProximoCodigo(db, u"ID_RELACAO"_s, tabela);
                PRC_ERP_PARCEIROS_STORE_INSERE_A01(
                    db,
                    {.PCOD_EMP = company,
                     .PID_INTEGRACAO = idIntegracao,
                     .PID_RELACAO = relacao,
                     .PTIPOREGISTRO = r.tipo,
                     .PTIPODOCUMENTO = cabe(r.tipoDocumento, 3, "TIPODOCUMENTO"),
                     .PSERIEDOCUMENTO = cabe(r.serieDocumento, 3, "SERIEDOCUMENTO"),
                     .PNUMERODOCUMENTO = r.numeroDocumento,
                     .PDATAEMISSAO = QDateTime(r.dataEmissao, QTime(0, 0)),
                     .PVALORTOTALDOCUMENTO =
                         cabeNumero(r.valorTotalDocumento, 12, 2, "VALORTOTALDOCUMENTO"),
                     .PVALORTOTALPRODUTO =
                         cabeNumero(r.valorTotalProduto, 12, 2, "VALORTOTALPRODUTO"),
                     .PCODIGOEMPRESA = r.codigoEmpresa,
                     .PDATAMOVIMENTO = QDateTime(r.dataMovimento, QTime(0, 0)),
                     .PPESOBRUTO = cabeNumero(r.pesoBruto, 12, 2, "PESOBRUTO"),
                     .PPESOLIQUIDO = cabeNumero(r.pesoLiquido, 12, 2, "PESOLIQUIDO"),
                     .PTIPOPESSOAEMPRESA = r.tipoPessoaEmpresa,
                     .PESTADODOCUMENTO = r.estadoDocumento,
                     .PUSUARIO = usuario,
                     .PDATA_HORA = agora,
                     .PNOME_ARQUIVO = nome,
                     .PINTEGRADO = u"N"_s,
                     .PINFORMACAOADICIONAL1 = r.informacaoAdicional1});
            } catch (const Error &e) {
                throw FalhaImportacao{u"Erro ao realizar importação do mestre do lançamento "_s +
                                      QString::number(documento) + u" (linha %1)"_s.arg(numeroLinha) +
                                      u"! msg original:"_s + e.message()};
            }
        } else if (ConfirmacaoItem(tipo)) {
            try {
                const RegistroConfirmacao r = LeRegistroConfirmacao(linha, arquivo.encoding);
                PRC_ERP_PARCEIROS_STORE_INSERE_A02(
                    db,
                    {.PCOD_EMP = company,
                     .PID_RELACAO = relacao,
                     .PTIPOREGISTRO = r.tipo,
                     .PTIPODOCUMENTO = cabe(r.tipoDocumento, 3, "TIPODOCUMENTO"),
                     .PSERIEDOCUMENTO = cabe(r.serieDocumento, 3, "SERIEDOCUMENTO"),
                     .PNUMERODOCUMENTO = documento,
                     .PCODIGOPRODUTO = r.codigoProduto,
                     .PQUANTIDADE = cabeNumero(r.quantidade, 12, 3, "QUANTIDADE"),
                     .PTIPOUC = r.tipoUC,
                     .PFATORTIPOUC = cabeNumero(r.fatorTipoUC, 9, 2, "FATORTIPOUC"),
                     .PSEQUENCIAITEM = r.sequenciaItem,
                     .PPESOBRUTO = cabeNumero(r.pesoBruto, 12, 2, "PESOBRUTO"),
                     .PPESOLIQUIDO = cabeNumero(r.pesoLiquido, 12, 2, "PESOLIQUIDO"),
                     .PVALORUNITARIO = cabeNumero(r.valorUnitario, 12, 3, "VALORUNITARIO"),
                     .PVALORDESCONTO = cabeNumero(r.valorDesconto, 12, 3, "VALORDESCONTO"),
                     .PUSUARIO = usuario,
                     .PDATA_HORA = agora});
            } catch (const Error &e) {
                throw FalhaImportacao{u"Erro ao realizar importação do item do lançamento "_s +
                                      QString::number(documento) + u" (linha %1)"_s.arg(numeroLinha) +
                                      u"! msg original:"_s + e.message()};
            }
        }
    }
}

// Whether another import recorded the name (read after a failed insert of the name).
bool jaIntegrado(db::Database &db, const QString &nome)
{
    QSqlQuery q = db.exec(u"SELECT 1 FROM LG_PARCEIROS_STORE_ARQUIVOS WHERE NOME_ARQUIVO = ?"_s,
                          {nome});
    return q.next();
}

} // namespace

ResultadoImportacaoStore ImportaArquivoRetorno(db::Database &db, int company,
                                               const ParametrosParceiroLog &p,
                                               const QString &nome)
{
    ResultadoImportacaoStore r;
    const ResultadoStore valido = ValidaArquivoRetorno(db, nome);
    if (!valido.sucesso) {
        static_cast<ResultadoStore &>(r) = valido;
        return r;
    }
    const QString caminho = QDir(p.dirConf.trimmed()).filePath(nome);
    QFile arquivo(caminho);
    if (!arquivo.exists()) {
        r.mensagem = u"Erro na operação de importação do arquivo. Msg original: O arquivo "_s +
                     caminho + u" não foi encontrado."_s;
        r.tipo = u"E"_s;
        return r;
    }
    r.entrada = nome.startsWith(u"ediDe_"_s);
    bool nomeGravado = false;
    try {
        if (!arquivo.open(QIODevice::ReadOnly))
            throw Error(arquivo.errorString());
        const QByteArray bytes = arquivo.readAll();
        arquivo.close();
        db::Transaction tx(db);
        // The name first: a second workstation importing the same file waits here, then fails.
        db.exec(u"INSERT INTO LG_PARCEIROS_STORE_ARQUIVOS (NOME_ARQUIVO, COD_EMP, USUARIO,"
                " DATA_HORA) VALUES (?, ?, ?, ?)"_s,
                {nome, company, db::currentNickname(), db::DataHoraServidor(db)});
        nomeGravado = true;
        const QString tabela = r.entrada ? u"LG_PARCEIROS_STORE_A01_ENTRADA"_s
                                         : u"LG_PARCEIROS_STORE_A01_SAIDA"_s;
        const int id = app::ProximoCodigo(db, u"ID_INTEGRACAO"_s, tabela);
        db.exec(u"UPDATE LG_PARCEIROS_STORE_ARQUIVOS SET ID_INTEGRACAO = ? WHERE NOME_ARQUIVO = ?"_s,
                {id, nome});
        importaLinhas(db, company, nome, bytes, r.entrada, id);
        try {
            r.dados = r.entrada ? PRC_ERP_PROCESSA_DADOS_ENTRADA_STORE(db, id)
                                : PRC_ERP_PROCESSA_DADOS_SAIDA_STORE(db, id);
        } catch (const Error &e) {
            throw FalhaImportacao{
                (r.entrada ? u"Erro ao processar dados referente à lançamentos de entrada. Msg original: "_s
                           : u"Erro ao processar dados referente pedidos de venda. Msg original: "_s) +
                e.message()};
        }
        db::renomeiaArquivoNaTransacao(db, caminho, QDir(p.dirConf.trimmed()).filePath(u"_"_s + nome));
        tx.commit();
        r.sucesso = true;
        r.mensagem = u"Captura efetuada com sucesso !"_s;
    } catch (const FalhaImportacao &f) {
        r.mensagem = f.mensagem;
        r.tipo = u"E"_s;
        return r;
    } catch (const Error &e) {
        if (!nomeGravado && jaIntegrado(db, nome)) {
            r.mensagem = u"Arquivo já integrado."_s;
            r.tipo = u"I"_s;
            return r;
        }
        r.mensagem = u"Erro na operação de importação do arquivo. Msg original: "_s + e.message();
        r.tipo = u"E"_s;
        return r;
    }
    // The server's copy is marked only once the import is committed.
    if (p.viaFtp()) {
        const FtpClient ftp = ftpDe(db, p);
        try {
            ftp.rename(p.ftpConf, nome, u"_"_s + nome);
        } catch (const Error &e) {
            r.ftp = {false, u"Falha ao renomear o arquivo no FTP! Msg.Original: "_s + e.message(),
                     u"E"_s};
        }
    }
    return r;
}

} // namespace tarvo::logistics
