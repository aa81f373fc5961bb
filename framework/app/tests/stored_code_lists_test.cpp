#include "framework/app/stored_code_lists.h"
#include "framework/core/errors.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::app;
using namespace Qt::StringLiterals;

TEST(StoredCodeLists, OnlyWholeNumbersBetweenSingleCommas)
{
    for (const QString &boa : {u"1,4,5,7"_s, u"12"_s, QString(), u"  "_s, u" 3,9 "_s})
        EXPECT_TRUE(ListaCodigosValida(boa)) << boa.toStdString();
    for (const QString &ma : {u"1,,2"_s, u"1;2"_s, u"1, 2"_s, u"a"_s, u",1"_s, u"1,"_s,
                              u"(1,2)"_s, u"-1"_s, u"1.5"_s})
        EXPECT_FALSE(ListaCodigosValida(ma)) << ma.toStdString();
    EXPECT_EQ(CodigosListaGravada(u"1,4,5,7"_s), (QList<int>{1, 4, 5, 7}));
    EXPECT_TRUE(CodigosListaGravada(QString()).isEmpty());
    EXPECT_THROW(CodigosListaGravada(u"1;4"_s), Error);
    EXPECT_THROW(CodigosListaGravada(u"99999999999"_s), Error);
}

TEST(StoredCodeLists, MovementTypesAllPlusFourAnEmptyListMeaningNone)
{
    const ListasTiposMovimento l = MontaListasTiposMovimento(u"1,4"_s, QString(), u""_s, u"9,1"_s);
    EXPECT_EQ(l.todos, (QList<int>{1, 4, 9}));
    EXPECT_EQ(l.venda, (QList<int>{1, 4}));
    EXPECT_TRUE(l.bonificacao.isEmpty());
    EXPECT_TRUE(l.devolucao.isEmpty());
    EXPECT_EQ(l.transferencia, (QList<int>{9, 1}));
}
