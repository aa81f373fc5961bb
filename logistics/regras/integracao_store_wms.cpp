#include "logistics/regras/integracao_store_wms.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/ftp_client.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "framework/db/transaction_retry.h"
#include "logistics/regras/layouts_store_wms.h"
#include "logistics/regras/parceiros_log_param.h"
#include "logistics/regras/retorno_store_wms.h"
#include "logistics/regras/rotinas_store_wms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

db::RowSet PesquisaLotesStore(db::Database &db, int company, int branch, const FiltroLotesStore &f)
{
    const QDate hoje = QDate::currentDate();
    return PRC_ERP_SAIDAS_LOTE_STOREWMS(db, {.PCOD_EMP = company,
                                             .PCOD_DIV = branch,
                                             .PGERADO = f.gerados ? u"S"_s : u"N"_s,
                                             .PDT_INI = f.inicio.isValid() ? f.inicio : hoje,
                                             .PDT_FIM = f.fim.isValid() ? f.fim : hoje,
                                             .PLOTE = f.lote});
}

db::RowSet PesquisaPedidosLoteStore(db::Database &db, int company, int branch, int lote)
{
    return PRC_ERP_SAIDAS_DOC_STOREWMS(db, company, branch, lote);
}

db::RowSet PesquisaItensPedidoStore(db::Database &db, int company, int pedido)
{
    return PRC_ERP_SAIDAS_ITENS_STOREWMS(db, company, pedido);
}

db::RowSet PesquisaNotasEntradaStore(db::Database &db, int company, int branch)
{
    return PRC_ERP_ENTRADA_DOC_STOREWMS(db, company, branch);
}

db::RowSet PesquisaItensEntradaStore(db::Database &db, int company, int lanc, const QString &tabela)
{
    return PRC_ERP_ENTRADA_ITENS_STOREWMS(db, company, lanc, tabela);
}

db::RowSet PesquisaProdutosStore(db::Database &db, int company, int branch, int tipo,
                                 const FiltroLotesStore &f)
{
    const QDate hoje = QDate::currentDate();
    return PRC_ERP_PRODUTOS_STOREWMS(db, {.PCOD_EMP = company,
                                          .PCOD_DIV = branch,
                                          .PTIPO = tipo,
                                          .PGERADO = f.gerados ? u"S"_s : u"N"_s,
                                          .PDT_INI = f.inicio.isValid() ? f.inicio : hoje,
                                          .PDT_FIM = f.fim.isValid() ? f.fim : hoje,
                                          .PLOTE = f.lote});
}

db::RowSet PesquisaCanceladosStore(db::Database &db, int company, int branch, const QDate &inicio,
                                   const QDate &fim)
{
    db::RowSet rows = PRC_ERP_SAIDAS_CANC_DOC_STOREWMS(db, company, branch, inicio, fim);
    // The list keeps one character of the document's kind.
    const qsizetype c = rows.requireColumn(u"INFORMACAOADICIONAL1"_s);
    for (QVariantList &row : rows.rows)
        row[c] = row[c].toString().left(1);
    return rows;
}

db::RowSet PesquisaItensCanceladosStore(db::Database &db, int company, int pedido)
{
    return PRC_ERP_SAIDAS_CANC_ITENS_STOREWMS(db, company, pedido);
}

namespace {

// A failure that ends the export with the Part's message; the transaction rolls back.
struct FalhaExportacao {
    QString mensagem;
    QString tipo;
};

[[noreturn]] void falha(const QString &prefixo, const QString &detalhe, const QString &tipo = u"E"_s)
{
    throw FalhaExportacao{prefixo + detalhe, tipo};
}

QString campo(const db::RowSet &rows, qsizetype row, const QString &column)
{
    return TextoCampoStore(rows.value(row, column));
}

double numero(const db::RowSet &rows, qsizetype row, const QString &column)
{
    return rows.value(row, column).toDouble();
}

struct Arquivo {
    QString nome;
    QByteArray conteudo;
};

class Exportacao {
public:
    Exportacao(db::Database &db, const PedidoExportacaoStore &pedido,
               const ParametrosParceiroLog &p, const ProgressoStore &progresso)
        : db_(db), pedido_(pedido), p_(p), progresso_(progresso)
    {
        carimbo_ = CarimboArquivoStore(db::DataHoraServidor(db));
    }

    // Builds the page's files; false when there is nothing to send.
    bool monta()
    {
        switch (pedido_.pagina) {
        case PaginaStoreWMS::Saida:
            montaProdutos(2);
            montaSaida();
            break;
        case PaginaStoreWMS::Entrada:
            montaProdutos(1);
            montaEntrada();
            break;
        case PaginaStoreWMS::Produto:
            montaProdutos(0);
            break;
        case PaginaStoreWMS::Cancelamento:
            montaCancelados();
            break;
        case PaginaStoreWMS::Confirmacao:
            break;
        }
        return !arquivos_.isEmpty();
    }

    const QList<Arquivo> &arquivos() const { return arquivos_; }
    bool usouAgrupador() const { return ultimoAgrupador_ > 0; }
    int ultimoAgrupador() const { return ultimoAgrupador_; }

private:
    void progresso(int posicao, int maximo) const
    {
        if (progresso_)
            progresso_(posicao, maximo);
    }

    void montaProdutos(int tipo)
    {
        db::RowSet rows;
        try {
            rows = PesquisaProdutosStore(db_, pedido_.empresa, pedido_.filial, tipo, pedido_.filtro);
        } catch (const Error &e) {
            falha(u"Erro ao pesquisar informações de produtos, referente ao registro de integração A05"_s,
                  e.message());
        }
        if (rows.isEmpty())
            return;
        Arquivo a{NomeArquivoStore(u"ediPrd_"_s, carimbo_, p_.contIntPrd), {}};
        try {
            GravaRegistro(a.conteudo, LayoutA04(),
                          {{"TIPOREGISTRO", u"05"_s},
                           {"DEPOSITANTE", p_.codDivStore},
                           {"CODIGOGRUPO", u"1"_s},
                           {"DESCRICAOGRUPO", u"GRUPO PADRAO"_s}});
        } catch (const Error &e) {
            falha(u"Erro ao carregar informações referente ao registro de integração A04"_s,
                  e.message());
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            produto(a.conteudo, rows, i);
            progresso(int(i + 1), int(rows.size()));
        }
        arquivos_.append(a);
    }

    void produto(QByteArray &out, const db::RowSet &r, qsizetype i)
    {
        const QString codigo = campo(r, i, u"CODIGOPRODUTO"_s);
        try {
            records::TextValues v{{"DEPOSITANTE", p_.codDivStore}, {"CODIGOPRODUTO", codigo}};
            for (const char *c : {"TIPOREGISTRO", "DESCRICAOPRODUTO", "TIPOPRODUTO",
                                  "MODELOPRODUTO", "CODIGOGRUPO", "PESOLIQUIDOPRODUTO",
                                  "PESOBRUTOPRODUTO", "UNIDADECONDICIONAMENTO", "CODIGONCM"})
                v.push_back({c, campo(r, i, QLatin1String(c))});
            GravaRegistro(out, LayoutA05(), v);
        } catch (const Error &e) {
            falha(u"Erro ao carregar informaçõs de produtos, referente ao registro de integração A05"_s,
                  e.message());
        }
        const bool multiplos = campo(r, i, u"FAT_OBRGMULTUNDSAUX"_s).trimmed() == u"S"_s;
        const QString fatorUn = campo(r, i, u"FATORUN"_s).trimmed();
        if (multiplos && numero(r, i, u"FATOR"_s) > 0 && fatorUn != campo(r, i, u"PE_UNID"_s).trimmed()) {
            try {
                unidade(out, r, i, fatorUn, campo(r, i, u"DESCRICAO_FATORUN"_s), u"FATOR"_s);
            } catch (const Error &e) {
                falha(u"Erro ao carregar informaçõs referente ao registro de integração A06 (Fator de Conversão) "_s,
                      e.message());
            }
        }
        if (multiplos && numero(r, i, u"FATORTIPOUC"_s) > 0) {
            try {
                unidade(out, r, i, campo(r, i, u"PE_UNID"_s), campo(r, i, u"DESCRICAO_PE_UNID"_s),
                        u"FATORTIPOUC"_s);
            } catch (const Error &e) {
                falha(u"Erro ao carregar informaçõs referente ao registro de integração A06 (Padrão de Encaixotamento) "_s,
                      e.message());
            }
        }
    }

    void unidade(QByteArray &out, const db::RowSet &r, qsizetype i, const QString &unid,
                 const QString &descricao, const QString &colunaFator)
    {
        const double fator = numero(r, i, colunaFator);
        GravaRegistro(
            out, LayoutA06(),
            {{"DEPOSITANTE", p_.codDivStore},
             {"CODIGOPRODUTO", campo(r, i, u"CODIGOPRODUTO"_s)},
             {"FATORUN", unid},
             {"DESCRICAO_FATORUN", descricao},
             {"FATOR", campo(r, i, colunaFator)},
             {"PESOLIQUIDOPRODUTO",
              TextoCampoStore(ArredondaValor(numero(r, i, u"PESOLIQUIDOPRODUTO"_s) * fator, 3))},
             {"PESOBRUTOPRODUTO",
              TextoCampoStore(ArredondaValor(numero(r, i, u"PESOBRUTOPRODUTO"_s) * fator, 3))},
             {"CODIGOGRUPO", campo(r, i, u"CODIGOGRUPO"_s)}});
    }

    // The A01 of a header row; `numero` the document number as written, `agrupador` field 58.
    records::TextValues cabecalho(const db::RowSet &r, qsizetype i, const QString &tipo,
                                  const QString &numeroDoc, const QString &agrupador,
                                  bool saida) const
    {
        records::TextValues v{{"TIPOREGISTRO", tipo},
                              {"DEPOSITANTE", p_.codDivStore},
                              {"NUMERODOCUMENTO", numeroDoc},
                              {"DATAEMISSAO", TextoDataStore(r.value(i, u"DATAEMISSAO"_s))},
                              {"DATAMOVIMENTO", TextoDataStore(r.value(i, u"DATAMOVIMENTO"_s))},
                              {"AGRUPADOR", agrupador}};
        for (const char *c :
             {"CODIGOEMPRESA", "CGCEMPRESA", "NOMEEMPRESA", "ENDERECOEMPRESA", "BAIRROEMPRESA",
              "MUNICIPIOEMPRESA", "UFEMPRESA", "CEPEMPRESA", "INSCRICAOEMPRESA", "TIPODOCUMENTO",
              "SERIEDOCUMENTO", "VALORTOTALDOCUMENTO", "VALORTOTALPRODUTO", "PESOBRUTO",
              "PESOLIQUIDO", "TIPOPESSOAEMPRESA", "ESTADODOCUMENTO"})
            v.push_back({c, campo(r, i, QLatin1String(c))});
        if (saida) {
            v.push_back({"DOCUMENTOSAIDA", numeroDoc});
            v.push_back({"PLACAVEICULO", campo(r, i, u"PLACAVEICULO"_s)});
        } else {
            v.push_back({"INFORMACAOADICIONAL1", campo(r, i, u"INFORMACAOADICIONAL1"_s)});
        }
        return v;
    }

    records::TextValues item(const db::RowSet &r, qsizetype i, const QString &codigoEmpresa,
                             const QString &numeroDoc) const
    {
        records::TextValues v{{"CODIGOEMPRESA", codigoEmpresa},
                              {"NUMERODOCUMENTO", numeroDoc},
                              {"DEPOSITANTE", p_.codDivStore}};
        for (const char *c : {"TIPOREGISTRO", "TIPODOCUMENTO", "SERIEDOCUMENTO", "CODIGOPRODUTO",
                              "QUANTIDADE", "TIPOUC", "FATORTIPOUC", "SEQUENCIAITEM", "PESOBRUTO",
                              "PESOLIQUIDO", "VALORUNITARIO", "VALORDESCONTO"})
            v.push_back({c, campo(r, i, QLatin1String(c))});
        return v;
    }

    void montaSaida()
    {
        Arquivo a{NomeArquivoStore(u"ediPs_"_s, carimbo_, p_.contIntPs), {}};
        int feitos = 0;
        for (const int lote : pedido_.lotes) {
            db::RowSet docs;
            try {
                docs = PesquisaPedidosLoteStore(db_, pedido_.empresa, pedido_.filial, lote);
            } catch (const Error &e) {
                falha(u"Erro ao pesquisar pedido para envio. Msg Orig.: "_s, e.message());
            }
            for (qsizetype d = 0; d < docs.size(); ++d) {
                const QString numeroDoc = NumeroDocumentoSaida(docs.value(d, u"SEQ_ENTREGA"_s),
                                                               docs.value(d, u"NUMERODOCUMENTO"_s));
                try {
                    GravaRegistro(a.conteudo, LayoutA01(),
                                  cabecalho(docs, d, campo(docs, d, u"TIPOREGISTRO"_s), numeroDoc,
                                            campo(docs, d, u"AGRUPADOR"_s), true));
                } catch (const Error &e) {
                    falha(u"Erro ao gerar Registro A01 - Documento de Saída. Msg Orig.: "_s,
                          e.message());
                }
                db::RowSet itens;
                try {
                    itens = PesquisaItensPedidoStore(db_, pedido_.empresa,
                                                     docs.value(d, u"NUMERODOCUMENTO"_s).toInt());
                } catch (const Error &e) {
                    falha(u"Erro ao pesquisar itens para envio. Msg Orig.: "_s, e.message());
                }
                for (qsizetype i = 0; i < itens.size(); ++i) {
                    try {
                        GravaRegistro(a.conteudo, LayoutA02(),
                                      item(itens, i, campo(docs, d, u"CODIGOEMPRESA"_s), numeroDoc));
                    } catch (const Error &e) {
                        falha(u"Erro ao gerar Registro A02 - Item de Documento ref. Saída. Msg Orig.: "_s,
                              e.message());
                    }
                }
            }
            progresso(++feitos, int(pedido_.lotes.size()));
        }
        arquivos_.append(a);
    }

    // The inbound forecast of `docs`, each under the next grouping code; `itensDe` reads one
    // document's items. `erros`: the A01, item-reading and A02 messages of the page.
    void montaEntradas(const db::RowSet &docs, const QString &colunaTipo,
                       const std::function<db::RowSet(qsizetype)> &itensDe,
                       const QStringList &erros)
    {
        Arquivo a{NomeArquivoStore(u"ediPe_"_s, carimbo_, p_.contIntPe), {}};
        int codigo = app::ProximosCodigos(db_, u"COD_AGRUPADOR_ENT"_s, u"LG_PARCEIROS_PARAM"_s,
                                          int(docs.size()));
        for (qsizetype d = 0; d < docs.size(); ++d, ++codigo) {
            const QString numeroDoc = campo(docs, d, u"NUMERODOCUMENTO"_s);
            try {
                GravaRegistro(a.conteudo, LayoutA01(),
                              cabecalho(docs, d, campo(docs, d, colunaTipo), numeroDoc,
                                        QString::number(codigo), false));
            } catch (const Error &e) {
                falha(erros[0], e.message());
            }
            db::RowSet itens;
            try {
                itens = itensDe(d);
            } catch (const Error &e) {
                falha(erros[1], e.message());
            }
            for (qsizetype i = 0; i < itens.size(); ++i) {
                try {
                    GravaRegistro(a.conteudo, LayoutA02(),
                                  item(itens, i, campo(docs, d, u"CODIGOEMPRESA"_s), numeroDoc));
                } catch (const Error &e) {
                    falha(erros[2], e.message());
                }
            }
            ultimoAgrupador_ = codigo;
            progresso(int(d + 1), int(docs.size()));
        }
        arquivos_.append(a);
    }

    void montaEntrada()
    {
        db::RowSet docs;
        try {
            docs = PesquisaNotasEntradaStore(db_, pedido_.empresa, pedido_.filial);
        } catch (const Error &e) {
            falha(u"Erro ao pesquisar notas de entrada para envio. Msg Orig.: "_s, e.message());
        }
        if (docs.isEmpty())
            return;
        montaEntradas(
            docs, u"TIPOREGISTRO"_s,
            [&](qsizetype d) {
                return PesquisaItensEntradaStore(db_, pedido_.empresa,
                                                 docs.value(d, u"LANC"_s).toInt(),
                                                 docs.value(d, u"INFORMACAOADICIONAL1"_s).toString());
            },
            {u"Erro ao gerar Registro A01 - Documento de Entrada. Msg Orig.: "_s,
             u"Erro na pesquisa de itens da saída, para registro A02. Msg Orig.: "_s,
             u"Erro ao gerar Registro A02 - Item de Documento ref. Entrada. Msg Orig.: "_s});
    }

    void montaCancelados()
    {
        const db::RowSet &docs = pedido_.cancelados;
        montaEntradas(
            docs, u"TIPO_REGISTRO"_s,
            [&](qsizetype d) {
                return PesquisaItensCanceladosStore(db_, pedido_.empresa,
                                                    docs.value(d, u"NUMERODOCUMENTO"_s).toInt());
            },
            {u"Erro ao gerar Registro A01 - Pedidos Cancelados/Devolução. Msg Orig.: "_s,
             u"Erro na pesquisa de itens dos Pedidos Cancelados/Devolução, para registro A02. Msg Orig.: "_s,
             u"Erro ao gerar Registro A02 - Item de Documento ref. Documentos Cancelados/Devolução. Msg Orig.: "_s});
    }

    db::Database &db_;
    const PedidoExportacaoStore &pedido_;
    const ParametrosParceiroLog &p_;
    const ProgressoStore &progresso_;
    QString carimbo_;
    QList<Arquivo> arquivos_;
    int ultimoAgrupador_ = 0;
};

void enviaFtp(db::Database &db, const ParametrosParceiroLog &p, const QList<Arquivo> &arquivos)
{
    const FtpClient ftp(FtpConfig::fromAddress(p.ftpEndereco, p.ftpUsuario.trimmed(),
                                                SenhaFtpParceiro(db, p)));
    try {
        ftp.connect();
    } catch (const Error &e) {
        falha(u"Falha ao conectar ao FTP! Msg.Original: "_s, e.message());
    }
    for (const Arquivo &a : arquivos) {
        try {
            ftp.upload(p.ftpEnvio, a.nome, a.conteudo);
        } catch (const Error &e) {
            falha(u"Falha ao inserir arquivo no FTP! Msg.Original: "_s, e.message());
        }
    }
}

// Raises the page's counters (a null one counts as 0) and keeps the last grouping code.
void atualizaContadores(db::Database &db, const ParametrosParceiroLog &p, PaginaStoreWMS pagina,
                        int agrupador)
{
    QStringList colunas;
    if (pagina == PaginaStoreWMS::Saida)
        colunas = {u"CONT_INT_PS_STORE"_s, u"CONT_INT_PRD_STORE"_s};
    else if (pagina == PaginaStoreWMS::Entrada)
        colunas = {u"CONT_INT_PE_STORE"_s, u"CONT_INT_PRD_STORE"_s};
    else if (pagina == PaginaStoreWMS::Produto)
        colunas = {u"CONT_INT_PRD_STORE"_s};
    else
        colunas = {u"CONT_INT_PE_STORE"_s};
    QStringList sets;
    for (const QString &c : colunas)
        sets << c + u" = COALESCE("_s + c + u", 0) + 1"_s;
    try {
        db.exec(u"UPDATE LG_PARCEIROS_PARAM SET "_s + sets.join(u", "_s) +
                    u" WHERE COD_INT = ?"_s,
                {p.codInt});
    } catch (const Error &e) {
        falha(u"Erro ao atualizar contador do arquivo. Msg Orig.: "_s, e.message());
    }
    if (agrupador <= 0)
        return;
    try {
        db.exec(u"UPDATE LG_PARCEIROS_PARAM SET COD_AGRUPADOR_ENT = ? WHERE COD_INT = ?"_s,
                {agrupador, p.codInt});
    } catch (const Error &) {
        falha(u"Erro ao atualizar agrupador ref. entradas."_s, QString());
    }
}

void marcaLotes(db::Database &db, const PedidoExportacaoStore &pedido)
{
    for (const int lote : pedido.lotes) {
        try {
            db.exec(u"UPDATE VD_LOTE_CADPED SET GERADO_STORE = 'S' WHERE COD_EMP = ?"
                    " AND COD_LOTE = ?"_s,
                    {pedido.empresa, lote});
        } catch (const Error &e) {
            falha(u"Erro ao atualizar indicação de lote gerado. Num.: "_s + QString::number(lote) +
                      u". Msg Orig.: "_s,
                  e.message(), u"I"_s);
        }
    }
}

void gravaTemporario(db::Database &db, const QString &pasta, const Arquivo &a)
{
    db::gravaArquivoDaTransacao(db, QDir(pasta).filePath(a.nome), a.conteudo);
}

std::optional<ResultadoExportacaoStore> recusaAntes(const PedidoExportacaoStore &pedido,
                                                    const std::optional<ParametrosParceiroLog> &p)
{
    if (!p)
        return ResultadoExportacaoStore{
            false, u"Necessário criar parametrização para filial posicionada."_s, u"I"_s, {}};
    if (p->dirEnvio.trimmed().isEmpty() || !QFileInfo(p->dirEnvio.trimmed()).isDir())
        return ResultadoExportacaoStore{
            false,
            u"Diretório de envio inválido, realizar indicação na janela de Parâmetros da rotina"
            " Parceiros Fiscias."_s,
            u"I"_s,
            {}};
    if (pedido.pagina == PaginaStoreWMS::Saida && pedido.lotes.isEmpty())
        return ResultadoExportacaoStore{
            false, u"Não há lotes selecionados para a geração do arquivo!"_s, u"I"_s, {}};
    if (pedido.pagina == PaginaStoreWMS::Cancelamento && pedido.cancelados.isEmpty())
        return ResultadoExportacaoStore{
            false, u"Não há pedidos selecionados para serem exportados!"_s, u"I"_s, {}};
    return std::nullopt;
}

// The page's files in the send folder (renamed when the transaction commits) and the batches
// of an outbound forecast marked as sent.
void registraEnvio(db::Database &db, const ParametrosParceiroLog &p,
                   const PedidoExportacaoStore &pedido, const QList<Arquivo> &arquivos)
{
    for (const Arquivo &a : arquivos)
        gravaTemporario(db, p.dirEnvio.trimmed(), a);
    if (pedido.pagina == PaginaStoreWMS::Saida)
        marcaLotes(db, pedido);
}

const QStringList kColunasContadores{u"CONT_INT_PS_STORE"_s, u"CONT_INT_PRD_STORE"_s,
                                     u"CONT_INT_PE_STORE"_s, u"COD_AGRUPADOR_ENT"_s};

struct Contadores {
    QVariantList valores; // in the order of kColunasContadores
};

Contadores leContadores(db::Database &db, int codInt)
{
    QSqlQuery q = db.exec(u"SELECT "_s + kColunasContadores.join(u", "_s) +
                              u" FROM LG_PARCEIROS_PARAM WHERE COD_INT = ?"_s,
                          {codInt});
    Contadores c;
    if (q.next())
        for (int i = 0; i < kColunasContadores.size(); ++i)
            c.valores << q.value(i);
    return c;
}

// A failed upload gives back the numbers it took, each only while no other workstation has
// taken the next one since.
void liberaContadores(db::Database &db, int codInt, const Contadores &antes,
                      const Contadores &depois)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        for (qsizetype i = 0; i < depois.valores.size() && i < antes.valores.size(); ++i) {
            if (antes.valores[i] == depois.valores[i])
                continue;
            db.exec(u"UPDATE LG_PARCEIROS_PARAM SET %1 = ? WHERE COD_INT = ? AND %1 = ?"_s.arg(
                        kColunasContadores[i]),
                    {antes.valores[i], codInt, depois.valores[i]});
        }
        tx.commit();
    });
}

} // namespace

ResultadoExportacaoStore ExportaArquivoStore(db::Database &db, const PedidoExportacaoStore &pedido,
                                             const ProgressoStore &progresso)
{
    if (const auto recusa =
            recusaAntes(pedido, LeParametrosParceiro(db, pedido.empresa, pedido.filial)))
        return *recusa;
    ResultadoExportacaoStore r;
    try {
        // The files and their numbers are claimed under the parameters row's lock, in a short
        // transaction: two workstations exporting for one branch take their counters and
        // grouping codes one after the other. Over FTP the upload runs after that commit, with
        // no lock held, and the files and batch marks are recorded only once it succeeded.
        std::optional<ParametrosParceiroLog> p;
        QList<Arquivo> arquivos;
        Contadores antes, depois;
        db::runWithRetries(db, [&] {
            arquivos.clear();
            db::Transaction tx(db);
            db::lockRows(db,
                         u"SELECT COD_INT FROM LG_PARCEIROS_PARAM WHERE COD_EMP = ?"
                         " AND COD_DIV = ?"_s,
                         {pedido.empresa, pedido.filial});
            p = LeParametrosParceiro(db, pedido.empresa, pedido.filial);
            Exportacao e(db, pedido, *p, progresso);
            if (!e.monta())
                return;
            if (!p->viaFtp())
                registraEnvio(db, *p, pedido, e.arquivos());
            antes = leContadores(db, p->codInt);
            atualizaContadores(db, *p, pedido.pagina, e.ultimoAgrupador());
            depois = leContadores(db, p->codInt);
            tx.commit();
            arquivos = e.arquivos();
        });
        if (arquivos.isEmpty())
            return r;
        if (p->viaFtp()) {
            try {
                enviaFtp(db, *p, arquivos);
            } catch (const FalhaExportacao &) {
                liberaContadores(db, p->codInt, antes, depois);
                throw;
            }
            db::runWithRetries(db, [&] {
                db::Transaction tx(db);
                registraEnvio(db, *p, pedido, arquivos);
                tx.commit();
            });
        }
        r.sucesso = true;
        r.mensagem = p->viaFtp() ? u"Arquivo gerado e enviado ao FTP com sucesso!"_s
                                 : u"Arquivo gerado com sucesso!"_s;
        for (const Arquivo &a : arquivos)
            r.arquivos << a.nome;
    } catch (const FalhaExportacao &f) {
        r = ResultadoExportacaoStore{false, f.mensagem, f.tipo, {}};
    }
    return r;
}

} // namespace tarvo::logistics
