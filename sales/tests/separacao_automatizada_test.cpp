#include "sales/separacao_automatizada.h"

#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "sales/senhas_liberacao.h"
#include "sales/tests/pedido_fixture.h"

#include <QSqlQuery>

namespace tarvo::sales::testing {
namespace {

// An order item: product, QTD, count and checking class.
ItemSeparacao linha(int numero, int produto, double qtd, double contagem = 0,
                    const char *classe = "", const char *cancelado = "N")
{
    ItemSeparacao i;
    i.ITEM = numero;
    i.COD_PROD = produto;
    i.DESCRICAO = u"PRODUTO %1"_s.arg(produto);
    i.UNID = u"UN"_s;
    i.QTD = qtd;
    i.QTD_SOLIC = qtd;
    i.QTDCONF_FAT = contagem;
    i.COD_SET_SEP = QString::fromLatin1(classe);
    i.CANCELADO = QString::fromLatin1(cancelado);
    i.VR_UNIT = 2.5;
    return i;
}

TRyProductDetails lido(int produto, double fator = 1, double peso = 0, bool balanca = false)
{
    TRyProductDetails d;
    d.COD_EMP = 1;
    d.COD_PROD = produto;
    d.FATOR = fator;
    d.PESO = peso;
    d.BALANCA = balanca;
    return d;
}

class SeparacaoAutomatizada : public PedidoTest {
protected:
    PasswordHashLimits limites = passwordHashLimits();

    SeparacaoAutomatizada()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::registerUsageLogRoutines();
        SenhasLiberacao::instancia().esqueceRecusas();
        db.exec(u"INSERT INTO VD_PARAMETRO (FLAG_CUSTO) VALUES (0)"_s);
        DefineSenhaLiberacao(db, SenhaLiberacao::QtdConferidaSeparacao, u"conf 1"_s);
        DefineSenhaLiberacao(db, SenhaLiberacao::LimparSeparacao, u"limpa 2"_s);
    }
    ~SeparacaoAutomatizada() override
    {
        SenhasLiberacao::instancia().esqueceRecusas();
        setPasswordHashLimits(limites);
    }

    void produto(int company, int code, const char *barcode, const char *wholePackages = "N",
                 double package = 0, double tolerance = 0, int location = 0)
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PROCODBAR, DESCRICAO, UNID, "
                "FAT_OBRGMULTUNDSAUX, PE_QTD, PERC_TOLERANCIA_FC, LOCALIZA) "
                "VALUES (?, ?, ?, ?, 'UN', ?, ?, ?, ?)"_s,
                {company, code, barcode ? QVariant(QString::fromLatin1(barcode)) : QVariant(),
                 u"PRODUTO %1"_s.arg(code), QString::fromLatin1(wholePackages), package, tolerance,
                 location ? QVariant(location) : QVariant()});
    }
    QStringList auditoria()
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT COD_PED, ITEM, COD_PROD, QTDCONF_FAT_ANT, "
                              "QTDCONF_FAT_ATUAL, ACAO, ROTINA, DATA, USUARIO, ESTACAO "
                              "FROM PV_PED_ITEM_AUDITORIA WHERE COD_EMP = 1 ORDER BY ID_AUD"_s);
        while (q.next())
            out << u"%1/%2 %3 %4->%5 %6 | %7 | %8 | %9 | %10"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toDouble())
                       .arg(q.value(5).toString(), q.value(6).toString(),
                            db::toDateTime(q.value(7)).toString(u"dd/MM/yyyy hh:mm"_s),
                            q.value(8).toString(), q.value(9).toString());
        return out;
    }
    // A release dialog that answers the given text (nothing: cancelled) and records its texts.
    PedeSenhaLiberacao dialogo(std::optional<QString> resposta, QStringList *pedidos = nullptr)
    {
        return [resposta, pedidos](const QString &titulo, const QString &motivo) {
            if (pedidos)
                *pedidos << titulo + u" | "_s + motivo;
            return resposta;
        };
    }
};

// Reads fill a product's first line up to its quantity, then the next; once every line is
// full they go on the first. A weighed product waits for its weight; a weight in the code adds.
TEST_F(SeparacaoAutomatizada, EachReadGoesToTheItemToConfirm)
{
    struct Case {
        const char *name;
        QList<ItemSeparacao> itens;
        TRyProductDetails lido;
        int prodParaConf;
        std::optional<double> digitada;
        int indice;
        bool lancada;
        double nova;
        bool pesagem;
        QString mensagem;
    };
    const QList<ItemSeparacao> duasLinhas{linha(1, 10, 2, 0), linha(2, 20, 1), linha(3, 10, 3, 0)};
    QList<ItemSeparacao> primeiraCheia = duasLinhas;
    primeiraCheia[0].QTDCONF_FAT = 2;
    QList<ItemSeparacao> ambasCheias = primeiraCheia;
    ambasCheias[2].QTDCONF_FAT = 3;
    const Case cases[] = {
        {"first line first", duasLinhas, lido(10), 0, {}, 0, true, 1, false, {}},
        {"then the second", primeiraCheia, lido(10), 0, {}, 2, true, 1, false, {}},
        {"both full: the first", ambasCheias, lido(10), 0, {}, 0, true, 3, false, {}},
        {"box code of 12", duasLinhas, lido(10, 12), 0, {}, 0, true, 12, false, {}},
        {"typed 3 boxes of 12", duasLinhas, lido(10, 12), 0, 3.0, 0, true, 36, false, {}},
        {"weight in the code", duasLinhas, lido(20, 1, 0.75), 0, {}, 1, true, 0.75, false, {}},
        {"weighed product waits", duasLinhas, lido(20, 1, 0, true), 0, {}, 1, false, 0, true, {}},
        {"not in the order",
         duasLinhas,
         lido(30),
         0,
         {},
         -1,
         false,
         0,
         false,
         u"Produto não relacionado no pedido"_s},
        {"cancelled",
         {linha(1, 10, 2, 0, "", "S")},
         lido(10),
         0,
         {},
         -1,
         false,
         0,
         false,
         u"Produto Cancelado"_s},
        {"counted by hand",
         {linha(1, 10, 2, 0, "C")},
         lido(10),
         1,
         {},
         -1,
         false,
         0,
         false,
         u"Produto não relacionado para conferência eletrônica!"_s},
        {"class C without classes",
         {linha(1, 10, 2, 0, "C")},
         lido(10),
         0,
         {},
         0,
         true,
         1,
         false,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ConferenciaCodigoBarras r =
            ConfereItemPorCodigoBarras(c.itens, c.lido, c.prodParaConf, c.digitada);
        EXPECT_EQ(r.indice, c.indice);
        EXPECT_EQ(r.quantidadeLancada, c.lancada);
        EXPECT_DOUBLE_EQ(r.novaQuantidade, c.nova);
        EXPECT_EQ(r.pesagemPendente, c.pesagem);
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
}

TEST_F(SeparacaoAutomatizada, BarCodeLengthsAndWeightsFollowTheParameters)
{
    EXPECT_TRUE(ValidaTamanhoCodigoBarras(u"123"_s, u"N"_s, u"13"_s));
    EXPECT_TRUE(ValidaTamanhoCodigoBarras(u"7891234567895"_s, u"S"_s, u"8, 13,14"_s));
    EXPECT_FALSE(ValidaTamanhoCodigoBarras(u"789123456789"_s, u"S"_s, u"8,13,14"_s));
    EXPECT_FALSE(ValidaTamanhoCodigoBarras(u"1"_s, u"S"_s, u""_s));
    EXPECT_DOUBLE_EQ(ContagemAposPesagem(1.25, 0.5, u"S"_s), 1.75);
    EXPECT_DOUBLE_EQ(ContagemAposPesagem(1.25, 0.5, u""_s), 1.75);
    EXPECT_DOUBLE_EQ(ContagemAposPesagem(1.25, 0.5, u"N"_s), 0.5); // a second weighing replaces
}

// Finalising with divergences asks, and Yes counts as complete; saving never asks.
TEST_F(SeparacaoAutomatizada, DivergencesDecideThePickingCompleteFlag)
{
    struct Case {
        const char *name;
        QList<ItemSeparacao> itens;
        AcaoSeparacao acao;
        std::optional<MessageButton> resposta;
        bool continua;
        QString SP_PED_CPLT;
    };
    ItemSeparacao pesado = linha(2, 20, 1.5, 1.2);
    pesado.Status = u"."_s;
    const QList<ItemSeparacao> divergente{linha(1, 10, 5, 4)};
    const QList<ItemSeparacao> conferido{linha(1, 10, 5, 5), pesado, linha(3, 30, 2, 0, "C")};
    const Case cases[] = {
        {"finalise, divergent, Yes", divergente, AcaoSeparacao::Finalizar, MessageButton::Yes, true,
         u"S"_s},
        {"finalise, divergent, No", divergente, AcaoSeparacao::Finalizar, MessageButton::No, false,
         u"N"_s},
        {"save, divergent", divergente, AcaoSeparacao::Salvar, {}, true, u"N"_s},
        {"weighing place and class C", conferido, AcaoSeparacao::Finalizar, {}, true, u"S"_s},
        {"save, nothing divergent", conferido, AcaoSeparacao::Salvar, {}, true, u"S"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (c.resposta)
            boxes.answer(*c.resposta);
        const DivergenciaSeparacao r = VerificaDivergenciaQuantidades(c.itens, c.acao);
        EXPECT_EQ(r.continua, c.continua);
        EXPECT_EQ(r.SP_PED_CPLT, c.SP_PED_CPLT);
        EXPECT_EQ(boxes.texts(),
                  c.resposta ? QStringList{u"Existem produtos com quantidades divergentes deseja "
                                           "continuar ?"_s}
                             : QStringList{});
    }
}

// R ± R × tolerance: the bounds pass; whole packages are exact, class 'D' by volumes only.
TEST_F(SeparacaoAutomatizada, CountsOutsideTheToleranceNeedARelease)
{
    struct Case {
        const char *name;
        double contagem;
        const char *classe;
        int volumes;
        ToleranciaProduto tolerancia;
        bool exige;
    };
    const ToleranciaProduto dezPorCento{false, 0, 10};
    const ToleranciaProduto nenhuma{false, 0, 0};
    const ToleranciaProduto caixaDe12{true, 12, 10};
    const Case cases[] = {
        {"lower bound", 108, "", 0, dezPorCento, false},
        {"upper bound", 132, "", 0, dezPorCento, false},
        {"below", 107.999, "", 0, dezPorCento, true},
        {"above", 132.001, "", 0, dezPorCento, true},
        {"no tolerance, equal", 120, "", 0, nenhuma, false},
        {"no tolerance, off", 119, "", 0, nenhuma, true},
        {"whole packages, off", 119, "", 0, caixaDe12, true},
        {"class D, right volumes", 119, "D", 10, caixaDe12, false},
        {"class D, wrong volumes", 120, "D", 9, caixaDe12, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ItemSeparacao i = linha(1, 10, 120, c.contagem, c.classe);
        i.QTD_VOLUMES_IT = c.volumes;
        EXPECT_EQ(ExigeLiberacaoQuantidade(i, 120, c.tolerancia), c.exige);
    }
    ItemSeparacao i = linha(1, 10, 7);
    i.QTD_SOLIC = 9;
    EXPECT_EQ(QuantidadeReferencia(i, u"S"_s, u"N"_s), std::optional<double>(9));
    EXPECT_EQ(QuantidadeReferencia(i, u"S"_s, u"S"_s), std::optional<double>(7));
    EXPECT_EQ(QuantidadeReferencia(i, u"S"_s, u"X"_s), std::nullopt);
    EXPECT_EQ(QuantidadeReferencia(i, u"N"_s, u"N"_s), std::nullopt);
}

TEST_F(SeparacaoAutomatizada, CountedQuantitiesPassWithTheReleasePassword)
{
    produto(1, 10, "7890000000010", "N", 0, 10);
    struct Case {
        const char *name;
        std::optional<QString> senha;
        bool passa;
        QStringList mensagens;
    };
    const Case cases[] = {
        {"granted", u"conf 1"_s, true, {}},
        {"refused",
         u"errada"_s,
         false,
         {u"Senha inválida, não é possível finalizar o pedido de venda!"_s}},
        {"cancelled", std::nullopt, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SenhasLiberacao::instancia().esqueceRecusas();
        QList<ItemSeparacao> itens{linha(1, 30, 4, 0, "C"), linha(2, 10, 10, 12)};
        QStringList pedidos;
        QList<int> aplicados;
        PassosConferencia passos;
        passos.pedeSenha = dialogo(c.senha, &pedidos);
        passos.confirmaQuantidadePedido = [&](int i) { aplicados << -i; };
        passos.aplicaContagem = [&](int i) { aplicados << i; };
        EXPECT_EQ(ValidaQuantidadesConferidas(db, 1, itens, {u"S"_s, u"N"_s, u"N"_s},
                                              AcaoSeparacao::Finalizar, passos),
                  c.passa);
        EXPECT_EQ(pedidos, QStringList{u":: Desbloquear divergência de quantidade :: | Senha para "
                                       "desbloqueio qtd. conferida diferente da qtd. solicitada, "
                                       "produto PRODUTO 10"_s});
        EXPECT_EQ(boxes.texts(), c.mensagens);
        EXPECT_DOUBLE_EQ(itens[0].QTDCONF_FAT, 4);
        EXPECT_DOUBLE_EQ(itens[1].QTD, c.passa ? 12 : 10);
        EXPECT_EQ(aplicados, c.passa ? (QList<int>{0, 1}) : QList<int>{0});
    }
}

TEST_F(SeparacaoAutomatizada, AnUncountedItemStopsWhenTheUserMayNotLeaveIt)
{
    for (const char *bloqueio : {"S", "N"}) {
        SCOPED_TRACE(bloqueio);
        boxes.clear();
        QList<ItemSeparacao> itens{linha(1, 10, 5, 0), linha(2, 20, 2, 0, "", "S")};
        const bool passa = ValidaQuantidadesConferidas(
            db, 1, itens, {u"N"_s, u"N"_s, QString::fromLatin1(bloqueio)}, AcaoSeparacao::Salvar,
            {});
        EXPECT_EQ(passa, QLatin1String(bloqueio) != QLatin1String("S"));
        EXPECT_EQ(boxes.texts(), passa ? QStringList{}
                                       : QStringList{u"Não é possivel salvar o pedido de venda "
                                                     "pois há itens com quantidade não "
                                                     "conferida!"_s});
    }
}

TEST_F(SeparacaoAutomatizada, ClearingAnItemAsksThePasswordAndKeepsAnAuditRow)
{
    struct Case {
        const char *name;
        QString bloqueio;
        std::optional<QString> senha;
        bool limpa;
        QStringList mensagens;
    };
    const Case cases[] = {
        {"free", u"N"_s, std::nullopt, true, {}},
        {"released", u"S"_s, u"limpa 2"_s, true, {}},
        {"cancelled", u"S"_s, std::nullopt, false, {}},
        {"refused", u"S"_s, u"errada"_s, false, {u"Senha inválida!"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SenhasLiberacao::instancia().esqueceRecusas();
        ItemSeparacao i = linha(3, 10, 5, 4);
        QList<AuditoriaItemSeparacao> pendentes;
        EXPECT_EQ(LimpaItemSeparacao(db, i, c.bloqueio, dialogo(c.senha), pendentes), c.limpa);
        EXPECT_EQ(boxes.texts(), c.mensagens);
        EXPECT_DOUBLE_EQ(i.QTDCONF_FAT, c.limpa ? 0 : 4);
        ASSERT_EQ(pendentes.size(), c.limpa ? 1 : 0);
        if (c.limpa) {
            EXPECT_EQ(pendentes[0].ACAO, u"Limpar Item"_s);
            EXPECT_DOUBLE_EQ(pendentes[0].QTDCONF_FAT_ANT, 4);
            EXPECT_DOUBLE_EQ(pendentes[0].QTD_ATUAL, 5);
            EXPECT_EQ(pendentes[0].DATA, QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        }
    }
}

// The save writes the pending rows inside its transaction and clears them: saving again
// writes nothing more.
TEST_F(SeparacaoAutomatizada, APickedOrderSavedTwiceWritesEachAuditRowOnce)
{
    struct Case {
        const char *name;
        int limpezas;
    };
    const Case cases[] = {{"one clear", 1}, {"two clears", 2}};
    const OrigemAuditoriaSeparacao origem{1, u"ANA SOUZA"_s, u"ESTACAO-01"_s};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(u"DELETE FROM PV_PED_ITEM_AUDITORIA"_s);
        QList<AuditoriaItemSeparacao> pendentes;
        for (int n = 1; n <= c.limpezas; ++n) {
            ItemSeparacao i = linha(n, 10 * n, 5, 4);
            ASSERT_TRUE(LimpaItemSeparacao(db, i, u"N"_s, {}, pendentes));
        }
        for (int save = 0; save < 2; ++save) {
            db::Transaction tx(db); // the order save's
            QString falha;
            GravaAuditoriaItensSeparacao(db, 1, 55, pendentes, origem, falha);
            tx.commit();
            EXPECT_EQ(falha, QString());
        }
        EXPECT_TRUE(pendentes.isEmpty());
        QStringList esperado;
        for (int n = 1; n <= c.limpezas; ++n)
            esperado << u"55/%1 %2 4->0 Limpar Item | Pedidos - Separação Automatizada de "
                        "Pedidos | 18/12/2026 10:30 | ANA SOUZA | ESTACAO-01"_s.arg(n)
                            .arg(10 * n);
        EXPECT_EQ(auditoria(), esperado);
    }
}

// A save that rolls back after the audit hands the rows back, and the next save writes them.
TEST_F(SeparacaoAutomatizada, AuditRowsOfARolledBackSaveAreWrittenByTheNext)
{
    QList<AuditoriaItemSeparacao> pendentes;
    ItemSeparacao i = linha(1, 10, 5, 4);
    ASSERT_TRUE(LimpaItemSeparacao(db, i, u"N"_s, {}, pendentes));
    QString falha;
    {
        db::Transaction tx(db);
        pendentes = GravaAuditoriaItensSeparacao(db, 1, 55, pendentes, {}, falha);
    } // rolled back
    EXPECT_EQ(pendentes.size(), 1);
    EXPECT_TRUE(auditoria().isEmpty());
    GravaAuditoriaItensSeparacao(db, 1, 55, pendentes, {}, falha);
    EXPECT_EQ(auditoria().size(), 1);
}

TEST_F(SeparacaoAutomatizada, AFailingAuditRowIsReportedAndStaysPending)
{
    QList<AuditoriaItemSeparacao> pendentes;
    ItemSeparacao i = linha(1, 10, 5, 4);
    ASSERT_TRUE(LimpaItemSeparacao(db, i, u"N"_s, {}, pendentes));
    QString falha;
    {
        tarvo::testing::FalhaAoGravar quebrada(db, u"PV_PED_ITEM_AUDITORIA"_s, u"disco cheio"_s,
                                               tarvo::testing::FalhaAoGravar::Insere);
        db::Transaction tx(db);
        EXPECT_TRUE(GravaAuditoriaItensSeparacao(db, 1, 55, pendentes, {}, falha).isEmpty());
        db.exec(u"UPDATE PV_PEDIDO SET OBS = 'x' WHERE COD_EMP = 1"_s); // the save goes on
        tx.commit();
    }
    // Handed back for the window to show once the save's transaction has closed.
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(falha.startsWith(u"Erro ao inserir auditoria do produto PRODUTO 10. Msg.Orig.:"_s))
        << falha.toStdString();
    EXPECT_TRUE(falha.contains(u"disco cheio"_s)) << falha.toStdString();
    EXPECT_EQ(pendentes.size(), 1);
    GravaAuditoriaItensSeparacao(db, 1, 55, pendentes, {}, falha);
    EXPECT_EQ(falha, QString());
    EXPECT_EQ(auditoria().size(), 1);
}

TEST_F(SeparacaoAutomatizada, TheCodeIsLookedUpWithinTheCompany)
{
    db.exec(u"INSERT INTO CE_LOCAL (COD_EMP, COD_LOCAL, HAB_CAPTPESO_SEPAUT) VALUES (1, 4, 'S')"_s);
    produto(1, 10, "7890000000010");
    produto(1, 20, "7890000000020", "N", 0, 0, 4);
    produto(2, 30, "7890000000030");
    db.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID) "
            "VALUES (1, 10, '17890000000017', 12, 'CX')"_s);
    struct Case {
        const char *codigo;
        int produto;
        double fator;
        bool balanca;
    };
    const Case cases[] = {
        {"7890000000010", 10, 1, false},
        {"17890000000017", 10, 12, false},
        {"7890000000020", 20, 1, true},
        {"7890000000030", 0, 1, false}, // another company's
        {"999", 0, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codigo);
        const TRyProductDetails d =
            ConsultaCodigoBarrasSeparacao(db, 1, QString::fromLatin1(c.codigo));
        EXPECT_EQ(d.COD_PROD, c.produto);
        EXPECT_DOUBLE_EQ(d.FATOR, c.fator);
        EXPECT_DOUBLE_EQ(d.PE_QTD, 1);
        EXPECT_DOUBLE_EQ(d.PESO, 0);
        EXPECT_EQ(d.BALANCA, c.balanca);
    }
}

TEST_F(SeparacaoAutomatizada, TheServerSetsTheCheckingClassOfEachItem)
{
    produto(1, 10, "7890000000010");
    produto(1, 20, nullptr);
    produto(1, 30, "7890000000030", "S", 6);
    produto(1, 40, nullptr);
    db.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID) "
            "VALUES (1, 40, '17890000000040', 1, 'UN')"_s);
    pedido(1, 55, u"P"_s);
    item(1, 55, 1, 10, 1, 1);
    item(1, 55, 2, 20, 1, 1);
    item(1, 55, 3, 30, 6, 6);
    item(1, 55, 4, 40, 1, 1);
    item(1, 55, 5, 20, 1, 1, -1, "S");
    const auto classes = [this] {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT COALESCE(COD_SET_SEP, '-') FROM PV_PED_ITEM "
                              "WHERE COD_EMP = 1 AND COD_PED = 55 ORDER BY ITEM"_s);
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    PRC_ERP_SEPAUT_ITENSPARACONF(db, 1, 55, 0);
    EXPECT_EQ(classes(), (QStringList{u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s}));
    PRC_ERP_SEPAUT_ITENSPARACONF(db, 1, 55, 1);
    EXPECT_EQ(classes(), (QStringList{u"E"_s, u"C"_s, u"D"_s, u"E"_s, u"-"_s}));
}

TEST_F(SeparacaoAutomatizada, FactorsAndVolumesFollowTheCount)
{
    const FatoresItem f = AtualizaFatoresItem(25, 12, u"CX"_s, 6, u"PCT"_s);
    EXPECT_EQ(f.FATOR_QTD, QVariant(2.0));
    EXPECT_EQ(f.FATOR_UND, QVariant(u"CX"_s));
    EXPECT_EQ(f.PE_QTD, QVariant(4.0));
    EXPECT_EQ(f.PE_UND, QVariant(u"PCT"_s));
    const FatoresItem nenhum = AtualizaFatoresItem(5, 12, u"CX"_s, 0, u"PCT"_s);
    EXPECT_TRUE(nenhum.FATOR_QTD.isNull() && nenhum.FATOR_UND.isNull());
    EXPECT_TRUE(nenhum.PE_QTD.isNull() && nenhum.PE_UND.isNull());

    EXPECT_EQ(VolumeCaixasPaletes(u"2CX / 1PL / "_s), std::optional<QString>(u"2"_s));
    EXPECT_EQ(VolumeCaixasPaletes(u"3 CAIXAS"_s), std::optional<QString>(u"1"_s));
    EXPECT_EQ(VolumeCaixasPaletes(u"  "_s), std::nullopt);
}

} // namespace
} // namespace tarvo::sales::testing
