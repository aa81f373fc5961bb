/*
 * Turns query results into the table files a handheld loads: a writer picks source columns in the
 * layout's order, encodes the rows as records and writes the file in one go. Mapa does the picking
 * and encoding, gravaSimples serves the tables that need no change, and the other writers set or
 * alter values before encoding. The order history spans several calls: AbreHistoricoPedidos
 * empties the buffers, GravaPedidos fills orders and items, and FechaHistoricoPedidos writes both
 * files. The target folder is kept in the module and checked when a path is asked for.
 */
#include "salesforce/tdm_monitor_distrib.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/module_holder.h"
#include "sales/saldo_verba_vendedor.h"
#include "salesforce/distribution/fontes_palm.h"
#include "salesforce/distribution/tabelas_palm.h"
#include "salesforce/pdas_config.h"

#include <QDir>
#include <QHash>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

bool sim(const QVariant &flag)
{
    return flag.toString().trimmed().compare(u"S"_s, Qt::CaseInsensitive) == 0;
}

bool nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Each field's source column in the layout's order; "" for a value the writer sets itself.
class Mapa {
    // Held by reference, so the layout must outlive the Mapa.
    const LayoutTabelaPalm &layout_;
    QList<qsizetype> colunas_;

public:
    Mapa(TabelaPalm tabela, const db::RowSet &fonte, const QStringList &colunas)
        : layout_(layoutTabelaPalm(tabela))
    {
        // Columns and layout fields are paired by position, so a name left out would shift the
        // rest. Q_ASSERT tests the count in debug builds only.
        Q_ASSERT(colunas.size() == layout_.campos.size());
        // Positions are resolved once here and reused for the rows; -1 marks a field without a
        // source column, which `valores` hands on as an empty value for the writer to fill.
        for (const QString &c : colunas)
            colunas_ << (c.isEmpty() ? -1 : fonte.requireColumn(c));
    }

    const LayoutTabelaPalm &layout() const { return layout_; }

    // The row's values; dates read alike on both engines.
    QVariantList valores(const QVariantList &linha) const
    {
        QVariantList out;
        out.reserve(colunas_.size());
        for (qsizetype i = 0; i < colunas_.size(); ++i) {
            const QVariant v = colunas_.at(i) < 0 ? QVariant() : linha.value(colunas_.at(i));
            if (layout_.campos.at(i).type == PalmFieldType::DateTime && !nulo(v))
                out << db::toDateTime(v);
            else
                out << v;
        }
        return out;
    }

    // A value the handheld cannot take stops the table, naming the file and the row's first
    // field (its code) besides the field at fault.
    QByteArray registro(const QVariantList &valores) const
    {
        try {
            return encodePalmRecord(layout_.campos, valores);
        } catch (const Error &e) {
            throw Error(QStringLiteral("%1, registro de %2 %3: %4")
                            .arg(layout_.arquivo(), layout_.campos.first().name,
                                 valores.value(0).toString(), e.message()));
        }
    }
};

// A missing or unreadable moment gives an empty text instead of 00:00:00, which would look like
// midnight.
QString hora(const QVariant &momento)
{
    const QDateTime m = db::toDateTime(momento);
    return m.isValid() ? m.time().toString(u"hh:mm:ss"_s) : QString();
}

// A value that is not sealed is returned as stored; the installation's secret store is asked for
// just when there is something to open.
QString abreSegredo(db::Database &db, const QVariant &guardado)
{
    const QString v = guardado.toString();
    return SecretStore::isSealed(v) ? db::installationSecrets(db).open(v) : v;
}

} // namespace

// Returns row positions, not copies. Rows of one product must be adjacent, since just the last
// code taken is remembered. For stocks 0 and 5 of product 10 followed by 0 of product 11, "N"
// gives row 1; another setting gives rows 0 and 2.
QList<qsizetype> LinhasProdutosDistribuidas(const db::RowSet &fonte,
                                            const QString &sincProdNegZerado)
{
    const qsizetype codigo = fonte.requireColumn(u"COD_PROD"_s);
    const qsizetype estoque = fonte.requireColumn(u"ESTOQUE"_s);
    const bool semZerados = sincProdNegZerado.trimmed().compare(u"N"_s, Qt::CaseInsensitive) == 0;
    QList<qsizetype> out;
    QVariant ultimo;
    for (qsizetype i = 0; i < fonte.size(); ++i) {
        const QVariantList &linha = fonte.rows.at(i);
        // Written as not greater than zero, this drops zero, negative and NULL stock, as NULL
        // reads as 0.
        if (semZerados && !(linha.value(estoque).toDouble() > 0))
            continue;
        if (!out.isEmpty() && linha.value(codigo).toLongLong() == ultimo.toLongLong())
            continue;
        out << i;
        // Set for a row taken, not for one skipped: a product whose first row has no stock can
        // still enter with a later row that has some.
        ultimo = linha.value(codigo);
    }
    return out;
}

// Merges the rows of a client into one record, in the order the clients first appear. Amounts not
// given stay 0, and a later non-null one replaces an earlier. Client 7 with (2, NULL, 500, "S")
// and then (NULL, 3, NULL, NULL) ends as 2, 3, 500, "N".
QList<QVariantList> CreditoPorCliente(const db::RowSet &fonte)
{
    const qsizetype cliente = fonte.requireColumn(u"COD_CLI"_s);
    const qsizetype colunas[] = {fonte.requireColumn(u"QTD_ATU_TIT_VENC"_s),
                                 fonte.requireColumn(u"QTD_ATU_TIT_ABE"_s),
                                 fonte.requireColumn(u"VLR_ATU_LIM_CRED"_s)};
    const qsizetype controle = fonte.requireColumn(u"CTRL_CRED"_s);
    QList<QVariantList> out;
    // Maps a client's code to its position in `out`; a position stays valid when appending moves
    // the records in memory.
    QHash<qint64, qsizetype> lugar;
    for (const QVariantList &linha : fonte.rows) {
        const qint64 codigo = linha.value(cliente).toLongLong();
        auto it = lugar.constFind(codigo);
        if (it == lugar.constEnd()) {
            it = lugar.insert(codigo, out.size());
            out.append(QVariantList{linha.value(cliente), 0, 0, 0.0, QVariant()});
        }
        QVariantList &registro = out[*it];
        for (int c = 0; c < 3; ++c) {
            if (!nulo(linha.value(colunas[c])))
                registro[c + 1] = linha.value(colunas[c]);
        }
        const QVariant ctrl = linha.value(controle);
        // Unlike the amounts, the control follows the last row even when that is NULL, which
        // becomes "N".
        registro[4] = nulo(ctrl) ? u"N"_s : ctrl.toString();
    }
    return out;
}

// With the setting at "S" the stored quantity is taken in thousandths: 1500 becomes 1.5. Otherwise
// 1500 stays 1500, and NULL gives 0 either way.
double QuantidadeMinimaPromocao(const QVariant &qtdMin, const QString &desabConfPromCritQtd)
{
    const double q = qtdMin.toDouble();
    return sim(desabConfPromCritQtd) ? q / 1000.0 : q;
}

TdmMonitorDistrib::TdmMonitorDistrib(db::Database &connection) : db_(&connection) {}

QString TdmMonitorDistrib::CaminhoTabela(const QString &arquivo) const
{
    // A blank folder would make QDir resolve the file name against the current directory, so it is
    // refused here.
    if (pasta_.trimmed().isEmpty())
        throw Error(u"Diretório não foi informado!"_s);
    return QDir(pasta_).filePath(arquivo);
}

namespace {

void gravaTabela(const TdmMonitorDistrib &dm, TabelaPalm tabela, const QList<QByteArray> &regs,
                 records::AcessoArquivo acesso = records::AcessoArquivo::Padrao)
{
    const LayoutTabelaPalm &l = layoutTabelaPalm(tabela);
    writePalmDatabaseFile(dm.CaminhoTabela(l.arquivo()), bancoTabelaPalm(tabela, regs), acesso);
}

// Every row as it is, in order.
void gravaSimples(const TdmMonitorDistrib &dm, TabelaPalm tabela, const db::RowSet &fonte,
                  const QStringList &colunas)
{
    const Mapa mapa(tabela, fonte, colunas);
    // Records are gathered before the file is written, so a row that fails to encode throws before
    // the file is touched. An empty source still writes a table, with no records.
    QList<QByteArray> regs;
    regs.reserve(fonte.size());
    for (const QVariantList &linha : fonte.rows)
        regs << mapa.registro(mapa.valores(linha));
    gravaTabela(dm, tabela, regs);
}

} // namespace

void TdmMonitorDistrib::GravaClasses(const db::RowSet &fonte)
{
    // The names stand in the layout's field order; the same holds for the lists of the writers
    // below.
    gravaSimples(*this, TabelaPalm::Classes, fonte, {u"COD_CLASSES"_s, u"DESCRICAO"_s});
}

void TdmMonitorDistrib::GravaCidades(const db::RowSet &fonte)
{
    gravaSimples(*this, TabelaPalm::Cidades, fonte,
                 {u"COD_CIDADE"_s, u"NOME"_s, u"COD_LSTPRC"_s});
}

void TdmMonitorDistrib::GravaCondPagto(const db::RowSet &fonte)
{
    gravaSimples(*this, TabelaPalm::CondPagto, fonte,
                 {u"COD_PAGTO"_s, u"DESCRICAO"_s, u"COD_LSTPRC"_s});
}

void TdmMonitorDistrib::GravaProdutos(const db::RowSet &fonte, const QString &sincProdNegZerado,
                                      const QString &habVlrCompra)
{
    const Mapa mapa(TabelaPalm::Produtos, fonte,
                    {u"COD_PROD"_s,  u"DESCRICAO"_s, u"UNID"_s,      u"PAD_ENC"_s,
                     u"CLASSE"_s,    u"ESTOQUE"_s,   u"VR_VENDA"_s,  u"DESC1AV"_s,
                     u"COMISSAO"_s,  u"OBS"_s,       u"PE_UNID"_s,   u"FATORUNID"_s,
                     u"FATOR"_s,     u"PE_QTD"_s,    u"FATORCONV"_s, u"UNID_PDR"_s,
                     u"ICMS"_s,      u"BASEICMS"_s,  u"APL_TXT_FIS_TODOS_CLI"_s,
                     u"TRIB_ICMS"_s, u"COD_FISCAL"_s, u"PESO_LIQ"_s, u"VR_COMPRA"_s});
    const bool compra = sim(habVlrCompra);
    const int vrCompra = mapa.layout().campo(u"VR_COMPRA"_s);
    QList<QByteArray> regs;
    // Rows out of stock or repeated are left out before encoding, so a bad value in one of them
    // does not stop the table.
    for (qsizetype i : LinhasProdutosDistribuidas(fonte, sincProdNegZerado)) {
        QVariantList v = mapa.valores(fonte.rows.at(i));
        // Unless the setting is "S" the purchase price goes out as 0; the field itself stays,
        // because the record must match the layout.
        if (!compra)
            v[vrCompra] = 0.0;
        regs << mapa.registro(v);
    }
    gravaTabela(*this, TabelaPalm::Produtos, regs);
}

void TdmMonitorDistrib::GravaAliquotas(const db::RowSet &fonte)
{
    gravaSimples(*this, TabelaPalm::NfAliq, fonte, {u"ESTADO"_s, u"ALIQ_ICMS"_s, u"SIT_TRIB"_s});
}

void TdmMonitorDistrib::GravaTratamentoFiscal(const db::RowSet &fonte)
{
    gravaSimples(*this, TabelaPalm::TratFiscal, fonte,
                 {u"COD_TRAT_FISC"_s, u"RED_BAS_CALC_FE"_s});
}

void TdmMonitorDistrib::GravaClientes(const db::RowSet &fonte)
{
    gravaSimples(*this, TabelaPalm::Clientes, fonte,
                 {u"COD_CLI"_s,     u"RAZAO_SOCIAL"_s,  u"NOME_FANTASIA"_s,
                  u"CNPJ"_s,        u"IE"_s,            u"COMPLEMENTO"_s,
                  u"CEP"_s,         u"UF"_s,            u"ENDERECO"_s,
                  u"NUMERO"_s,      u"BAIRRO"_s,        u"CIDADE"_s,
                  u"TELEFONES"_s,   u"CONTATO"_s,       u"ATIVIDADE"_s,
                  u"VENDEDOR"_s,    u"CPG"_s,           u"ITINERARIO_ENTREGA"_s,
                  u"VISITA"_s,      u"COD_SETOR"_s,     u"SEQ_ENTREGA"_s,
                  u"VLR_LIM_CRED"_s, u"DAT_LIM_CRED"_s, u"QTD_TIT_ABE"_s,
                  u"QTD_TIT_VEN"_s, u"ATIVO"_s,         u"COD_LSTPRC"_s,
                  u"COD_CPG"_s,     u"ALT_VEND"_s,      u"EPP_ME"_s});
}

void TdmMonitorDistrib::GravaRoteiroVisita(const db::RowSet &fonte)
{
    gravaSimples(*this, TabelaPalm::RoteiroVisita, fonte,
                 {u"VISITA"_s, u"SEQ_ATEND"_s, u"COD_CLI"_s, u"RAZAO_SOCIAL"_s,
                  u"NOME_FANTASIA"_s});
}

void TdmMonitorDistrib::GravaListaPrecoProdutos(const db::RowSet &fonte)
{
    gravaSimples(*this, TabelaPalm::LstPrcProdutos, fonte,
                 {u"COD_LSTPRC"_s, u"COD_PROD"_s, u"UNID"_s, u"VR_VENDA"_s,
                  u"DESCONTO_MAXIMO"_s});
}

void TdmMonitorDistrib::GravaPrecoPorQuantidade(const db::RowSet &fonte,
                                                const QString &desabConfPromCritQtd)
{
    // The two empty names are positions 3 and 6, filled below with the same minimum, as a number
    // and as text with three decimals. QTD_MIN is read apart because it may go out converted: with
    // "S", 1500 gives 1.5 in both.
    const Mapa mapa(TabelaPalm::LstPrcItemQtd, fonte,
                    {u"COD_LSTPRC"_s, u"COD_PROD"_s, u"SEQ"_s, QString(), u"QTD_MAX"_s,
                     u"VLR_VENDA"_s, QString(), u"VLR_VENDA_MIN"_s});
    const qsizetype qtdMin = fonte.requireColumn(u"QTD_MIN"_s);
    QList<QByteArray> regs;
    for (const QVariantList &linha : fonte.rows) {
        QVariantList v = mapa.valores(linha);
        const double minimo = QuantidadeMinimaPromocao(linha.value(qtdMin), desabConfPromCritQtd);
        v[3] = minimo;
        v[6] = formatFloat(u"#,###0.000"_s, minimo);
        regs << mapa.registro(v);
    }
    gravaTabela(*this, TabelaPalm::LstPrcItemQtd, regs);
}

void TdmMonitorDistrib::GravaCreditoClientes(const db::RowSet &fonte)
{
    const Mapa mapa(TabelaPalm::CredCli, fonte,
                    {u"COD_CLI"_s, u"QTD_ATU_TIT_VENC"_s, u"QTD_ATU_TIT_ABE"_s,
                     u"VLR_ATU_LIM_CRED"_s, u"CTRL_CRED"_s});
    QList<QByteArray> regs;
    // These values already stand in layout order, so `valores` is not used; a change to the order
    // in CreditoPorCliente must match the list above.
    for (const QVariantList &v : CreditoPorCliente(fonte))
        regs << mapa.registro(v);
    gravaTabela(*this, TabelaPalm::CredCli, regs);
}

void TdmMonitorDistrib::GravaVerbaComercial(const db::RowSet &extrato,
                                            sales::VerbaComercialVendedor &verba,
                                            int tipoCompVerba,
                                            const QString &consideraVerbaComercialAfv)
{
    QList<QByteArray> regs;
    // A type other than 0 sends an empty table unless the setting is "N": type 1 with a blank
    // setting gives no rows, while type 1 with "n", or type 0, gives the whole extract.
    const bool semLinhas = tipoCompVerba != 0 &&
                           consideraVerbaComercialAfv.trimmed().compare(
                               u"N"_s, Qt::CaseInsensitive) != 0;
    if (!semLinhas) {
        const Mapa mapa(TabelaPalm::VerbaComercial, extrato,
                        {u"DATA"_s, u"VLR_ENTRADA"_s, u"VLR_SAIDA"_s,
                         u"VLR_SALDO"_s, QString()});
        for (qsizetype i = 0; i < extrato.size(); ++i) {
            QVariantList v = mapa.valores(extrato.rows.at(i));
            // The accumulated balance comes from `verba`, asked row by row from the first on, and
            // fills the field that has no source column.
            v[4] = verba.AcumulaSaldoVerba(extrato, i).toDouble();
            regs << mapa.registro(v);
        }
    }
    gravaTabela(*this, TabelaPalm::VerbaComercial, regs);
}

void TdmMonitorDistrib::GravaPosicaoFinanceira(const db::RowSet &fonte)
{
    const Mapa mapa(TabelaPalm::PosicFinan, fonte,
                    {u"COD_EMP"_s, u"COD_FILIAL"_s, u"COD_TITULO"_s, u"PARCELA"_s, u"TIPO"_s,
                     u"COD_CLI"_s, u"DATA_EMISSAO"_s, u"DATA_VENCTO_ORIG"_s, u"DATA_VENCTO"_s,
                     u"VLR_PARCELA"_s, u"NUM_BOLETO"_s, u"DATA_PAGTO"_s, u"VLR_JUROS"_s,
                     u"VLR_DESCONTO"_s, u"VLR_PAGO"_s});
    QList<QByteArray> regs;
    for (const QVariantList &linha : fonte.rows) {
        QVariantList v = mapa.valores(linha);
        // Blanks that pad the stored type do not reach the handheld.
        v[4] = v[4].toString().trimmed();
        regs << mapa.registro(v);
    }
    gravaTabela(*this, TabelaPalm::PosicFinan, regs);
}

void TdmMonitorDistrib::GravaSincAuto(const db::RowSet &fonte)
{
    const Mapa mapa(TabelaPalm::SincAuto, fonte, {u"HORA_AUTO"_s, QString()});
    QList<QByteArray> regs;
    for (const QVariantList &linha : fonte.rows) {
        QVariantList v = mapa.valores(linha);
        // The number of rows is repeated in the records: with three rows, the three records all
        // carry 3.
        v[1] = int(fonte.size());
        regs << mapa.registro(v);
    }
    gravaTabela(*this, TabelaPalm::SincAuto, regs);
}

void TdmMonitorDistrib::GravaConfig(const db::RowSet &fonte)
{
    // The positions used below count from this list: 1 and 4 are the passwords, 2 and 3 the folder
    // and the user, 13 has no source column, 25 is FIL_PRONTA_ENTREGA. Inserting a name shifts
    // them.
    const Mapa mapa(
        TabelaPalm::Config, fonte,
        {u"USUARIO_PDA"_s,        u"SENHA_PDA"_s,          u"FTP_SINCRON"_s,
         u"USUARIO"_s,            u"SENHA"_s,              u"SERVICENAME"_s,
         u"ALTCONDPAGTO"_s,       u"ALTVLRVENDA"_s,        u"HABLISTAPRECOPROD"_s,
         u"DIRPDA"_s,             u"TIME_OUT"_s,           u"DELAY_FTP"_s,
         u"TAMANHO_BLOCO"_s,      QString(),               u"HAB_VER_CRED_CLI"_s,
         u"COD_LSTPRC"_s,         u"HAB_VLR_PADRAO_PROD"_s, u"ALT_LSTPRC"_s,
         u"HAB_VERBACOMERCIAL"_s, u"VERBA_BONIFIC"_s,      u"VLRVENDA_VLRMINIMO"_s,
         u"SINC_AUTO"_s,          u"VLR_LIM_NEG_VB"_s,     u"HABTRCDEV"_s,
         u"HAB_PRONTA_ENTREGA"_s, u"FIL_PRONTA_ENTREGA"_s, u"UF_PRONTA_ENTREGA"_s,
         u"HAB_EXIBICAO_VBCOMERCIAL"_s, u"HABVLRCOMPRA"_s, u"TIPO_PESQ_CLIENTE"_s,
         u"HAB_BLOQ_VR_MIN"_s,    u"VLR_MIN_FAT_PED"_s,    u"HAB_BLOQ_PRECOMAXIMO"_s});
    QList<QByteArray> regs;
    // Just the first row is sent; without one the table is written with no records.
    if (!fonte.isEmpty()) {
        QVariantList v = mapa.valores(fonte.rows.first());
        // The passwords are opened here only, for this record.
        v[1] = abreSegredo(*db_, v[1]);
        v[2] = DesembaralhaConfigPda(v[2].toString());
        v[3] = DesembaralhaConfigPda(v[3].toString());
        v[4] = abreSegredo(*db_, v[4]);
        v[13] = 1; // TIPO_USUARIO
        const QString filial = v[25].toString().trimmed();
        v[25] = filial.isEmpty() ? QVariant(0) : QVariant(filial);
        regs << mapa.registro(v);
        // The opened passwords are dropped from the value list once encoded; the record itself
        // still holds them, so the file below is written with SoDono instead of the default
        // access.
        v[1] = v[4] = QVariant();
    }
    gravaTabela(*this, TabelaPalm::Config, regs, records::AcessoArquivo::SoDono);
}

void TdmMonitorDistrib::AbreHistoricoPedidos()
{
    // Opening again discards what an unfinished history had gathered.
    pedidos_.clear();
    itens_.clear();
    itensHistorico_ = 0;
    historicoAberto_ = true;
}

void TdmMonitorDistrib::GravaPedidos(const db::RowSet &pedidos)
{
    if (!historicoAberto_)
        throw Error(u"O histórico de pedidos não está aberto."_s);
    const Mapa mapa(
        TabelaPalm::PedVenda, pedidos,
        {u"COD_EMP"_s,         u"COD_FILIAL"_s,        u"COD_PED"_s,
         u"COD_CLI"_s,         u"NUM_NF"_s,            u"DATA_VENDA"_s,
         u"DATA_ENTREGA"_s,    u"OBS"_s,               u"COND_PAGTO"_s,
         u"ATEND_INTERNO"_s,   u"STATUS"_s,            u"MOTIVO_CANCEL"_s,
         u"USU_DESBLOQUEIO"_s, u"DATA_DESBLOQUEIO"_s,  u"MOTIVO_DESBLOQUEIO"_s,
         u"VLR_TOTBRUTO"_s,    u"VLR_TOTDESC"_s,       u"VLR_TOTLIQ"_s,
         u"VLR_TOTVERBA"_s,    QString(),              u"DT_SINCRONIZACAO_PDA"_s,
         QString(),            u"APELIDO_TIPOMOVTO"_s});
    const qsizetype cadastro = pedidos.requireColumn(u"DT_CADASTRO_PDA"_s);
    const qsizetype sinc = pedidos.requireColumn(u"DT_SINCRONIZACAO_PDA"_s);
    // Values and keys are gathered first, then the items are fetched together, then the records
    // are encoded. `valores`, `chaves` and `itens` share one index, so an order dropped from one
    // must be dropped from the others.
    QList<QVariantList> valores;
    QList<PedidoGerarPdb> chaves;
    for (const QVariantList &linha : pedidos.rows) {
        QVariantList v = mapa.valores(linha);
        // Synchronisation goes out as two fields, the moment in 20 and its time text in 21; of the
        // registration on the handheld just the time text is sent, in 19.
        v[19] = hora(linha.value(cadastro));
        v[21] = hora(linha.value(sinc));
        chaves << PedidoGerarPdb{v[0].toInt(), v[1].toInt(), v[2].toInt()};
        valores << v;
    }
    // The orders' items in one read, not one per order.
    const std::vector<db::RowSet> itens = ItensPedidosGerarPdb(*db_, chaves);
    for (qsizetype i = 0; i < valores.size(); ++i) {
        pedidos_ << mapa.registro(valores[i]);
        GravaItensPedido(itens[size_t(i)]);
    }
}

void TdmMonitorDistrib::GravaItensPedido(const db::RowSet &itens)
{
    if (!historicoAberto_)
        throw Error(u"O histórico de pedidos não está aberto."_s);
    const Mapa mapa(TabelaPalm::PedVendaItem, itens,
                    {u"COD_EMP"_s, u"COD_FILIAL"_s, u"COD_PED"_s, u"COD_PROD"_s, u"UNID"_s,
                     u"QTD_FAT"_s, u"QTD_SOL"_s, u"VLR_UNIT"_s, u"VLR_TOTAL"_s,
                     u"VLR_DESCONTO"_s, u"STATUS"_s, u"MOTIVO_CANCEL"_s, u"COD_LSTPRC"_s,
                     u"VLR_VENDA_ORIG"_s, u"TIPO_OPER"_s});
    // Counts items across the calls of one history; closing leaves the count, and the next opening
    // sets it back to 0.
    itensHistorico_ += int(itens.size());
    for (const QVariantList &linha : itens.rows)
        itens_ << mapa.registro(mapa.valores(linha));
}

void TdmMonitorDistrib::FechaHistoricoPedidos()
{
    if (!historicoAberto_)
        throw Error(u"O histórico de pedidos não está aberto."_s);
    // The history is closed and cleared after both writes have succeeded. If one throws, it stays
    // open with its records, and a new call writes both files again.
    gravaTabela(*this, TabelaPalm::PedVenda, pedidos_);
    gravaTabela(*this, TabelaPalm::PedVendaItem, itens_);
    historicoAberto_ = false;
    pedidos_.clear();
    itens_.clear();
}

TdmMonitorDistrib &CriaDmMonitorDistrib(db::Database &connection, QObject &owner)
{
    // The module is made under this name for `owner`; dmMonitorDistrib looks it up by the same
    // name, so the two must agree.
    return db::criaModulo<TdmMonitorDistrib>(connection, owner, u"dmMonitorDistrib"_s);
}

TdmMonitorDistrib *dmMonitorDistrib(const QObject &owner)
{
    return db::moduloDe<TdmMonitorDistrib>(owner, u"dmMonitorDistrib"_s);
}

} // namespace tarvo::salesforce
