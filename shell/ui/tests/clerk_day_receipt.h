#pragma once

// The clerk's day test's receiving step: the supplier's signed NF-e the demo left in
// NFe/Entrada/ received by the incoming NF-e window's rules, its items linked by the supplier's
// relations and conferred, saved as an unprocessed entry with its payable, then processed into
// stock from the side panel's list of the same window. Included by clerk_day_test.cpp alone.

#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "receipt/entrada/gravacao_entrada.h"
#include "receipt/entrada/lanc_nproc.h"
#include "receipt/entrada/nfe_entrada.h"
#include "receipt/entrada/processamento_nproc.h"
#include "shell/demo_receipt_data.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace tarvo::shell::testing {
namespace {

inline void recebeNotaFornecedor(db::Database &db, tarvo::testing::ScriptedMessages &boxes)
{
    using namespace Qt::StringLiterals;
    const auto said = [&boxes] { return boxes.texts().join(u" | "_s).toStdString(); };
    boxes.clear();
    const QFileInfo arquivo(demoSupplierDocumentFile());
    ASSERT_TRUE(arquivo.exists()) << arquivo.filePath().toStdString();

    // The window opens on the folder; the document chosen from its list is checked (schema and
    // signature against the authorities' file), its supplier found by the CNPJ.
    receipt::NFeEntrada r(db);
    r.Abre();
    ASSERT_TRUE(r.arquivos.contains(arquivo.fileName())) << r.arquivos.join(u", "_s).toStdString();
    r.SelecionaArquivoDaLista(arquivo.fileName());
    ASSERT_TRUE(r.cdsdtsXMLEntrada) << said();
    EXPECT_EQ(r.codigoParceiro.trimmed(), QString::number(DemoReceiptSupplier)) << said();
    EXPECT_EQ(r.filial, 1);
    r.EscolheCFOP(QString::fromUtf16(DemoReceiptCfop));
    ASSERT_EQ(r.cfop, QString::fromUtf16(DemoReceiptCfop)) << said();

    // Each item linked to its product by the supplier's code and conferred equal.
    QList<int> produtos;
    for (const receipt::ItemXMLEntrada &item : r.cdsdtsXMLEntradaItens) {
        produtos << item.ProdutoVinc;
        EXPECT_EQ(receipt::NFeEntrada::StatusConferenciaItem(item), u"Igual"_s)
            << "product " << item.ProdutoVinc;
    }
    EXPECT_EQ(produtos, (QList<int>{1, 3, 5}));
    r.RecalculaICMS();
    r.RecalculaPIS();
    r.RecalculaCOFINS();
    r.RecalculaIPI();
    EXPECT_TRUE(boxes.empty()) << said();

    // "Salvar Lançamento": the checks, the title reviewed as the financial window shows it,
    // then the one transaction.
    ASSERT_TRUE(receipt::ConfereGravacao(r)) << said();
    const QString chave = r.cdsdtsXMLEntrada->ChaveAcesso;
    const QDate emissao = r.cdsdtsXMLEntrada->DtEmissao;
    int revisoes = 0;
    const int lanc = receipt::GravaLancamentoNProc(r, [&revisoes](receipt::FinanceiroNProc &f) {
        ++revisoes;
        EXPECT_EQ(f.FINANC_TIPO, u"P"_s);
        EXPECT_EQ(f.parcelas.size(), 1);
    });
    ASSERT_GT(lanc, 0) << said();
    EXPECT_EQ(revisoes, 1);
    EXPECT_TRUE(boxes.empty()) << said();

    QSqlQuery h = db.exec(u"SELECT CHAVEACESSO, NOME_ARQ_XML_NFE_ENTRADA, COD_FORN FROM"
                          " CE_MOVIM_NPROC WHERE COD_EMP = 1 AND LANC = ?"_s,
                          {lanc});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString().trimmed(), chave);
    EXPECT_EQ(h.value(1).toString(), arquivo.fileName());
    EXPECT_EQ(h.value(2).toInt(), DemoReceiptSupplier);
    h.finish();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = 1 AND LANC = ?"_s,
                        {lanc})
                  .toInt(),
              3);
    // The payable of the supplier's 30-day term: the whole document in one instalment.
    QSqlQuery t = db.exec(u"SELECT FINANC_TIPO, VR_TOTAL, COD_FORN FROM NF_TITULOS_NPROC"
                          " WHERE COD_EMP = 1 AND TITULO = ?"_s,
                          {lanc});
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toString().trimmed(), u"P"_s);
    EXPECT_DOUBLE_EQ(t.value(1).toDouble(), 515.46);
    EXPECT_EQ(t.value(2).toInt(), DemoReceiptSupplier);
    t.finish();
    QSqlQuery p = db.exec(u"SELECT VR_PARCELA, DT_VENCTO FROM NF_PARCELAS_NPROC"
                          " WHERE COD_EMPR = 1 AND COD_TITULO = ? ORDER BY PARCELA"_s,
                          {lanc});
    ASSERT_TRUE(p.next());
    EXPECT_DOUBLE_EQ(p.value(0).toDouble(), 515.46);
    EXPECT_EQ(emissao.daysTo(p.value(1).toDate()), 30);
    EXPECT_FALSE(p.next());
    // The file took its received mark at the commit.
    EXPECT_FALSE(QFileInfo::exists(arquivo.filePath()));
    EXPECT_TRUE(QFileInfo::exists(arquivo.dir().filePath(u"_"_s + arquivo.fileName())));

    // "Mais Opções" › "Não Processadas": the entry listed, ticked and processed into stock.
    const auto estoque = [&db] {
        return db.scalar(u"SELECT COALESCE(SUM(ESTOQUE), 0) FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"
                         " AND COD_FIL = 1 AND COD_PROD IN (1, 3, 5)"_s)
            .toDouble();
    };
    const double antes = estoque();
    QList<receipt::LancamentoNaoProcessado> lista = receipt::PesquisaNaoProcessadas(
        db, 1, 1, QDate::currentDate().addDays(-31), QDate::currentDate());
    ASSERT_EQ(lista.size(), 1) << said();
    EXPECT_EQ(lista.first().LANC, lanc);
    lista.first().selecionado = true;
    EXPECT_EQ(receipt::ProcessaNaoProcessadas(db, lista, {}),
              receipt::FimProcessamento::Concluido);
    EXPECT_EQ(boxes.texts().last(), u"Processo finalizado!"_s) << said();
    EXPECT_TRUE(receipt::PesquisaNaoProcessadas(db, 1, 1, QDate::currentDate().addDays(-31),
                                                QDate::currentDate())
                    .isEmpty());
    const double recebido =
        db.scalar(u"SELECT SUM(QTD) FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = 1 AND LANC = ?"_s,
                  {lanc})
            .toDouble();
    EXPECT_NEAR(estoque() - antes, recebido, 0.0005);
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_TOTAL FROM CP_TITULOS WHERE COD_EMP = 1 AND COD_FORN = ?"
                               " AND TITULO = ?"_s,
                               {DemoReceiptSupplier, lanc})
                         .toDouble(),
                     515.46);
}

} // namespace
} // namespace tarvo::shell::testing
