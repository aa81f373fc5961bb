#include "salesforce/capture/captura_gps.h"

#include "documentos_captura_fixture.h"
#include "framework/testing/failing_table.h"
#include "salesforce/capture/execucao_captura.h"

#include <QDirIterator>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

QByteArray trilhaPrecisoes(const QByteArray &precisoes)
{
    QByteArray itens;
    for (const QByteArray &p : precisoes.split(','))
        itens += "<dados><TimePDA>25/03/2014 14:05:33</TimePDA><Lat>-23.5</Lat><Lon>-46.6</Lon>"
                 "<Speed>3</Speed><Provider>gps</Provider><Precisao>" +
                 p + "</Precisao></dados>";
    return "<gpstracker>" + itens + "</gpstracker>";
}

// An FTP area per handheld held in memory; every step is written down.
struct TransporteFalso : TransporteGps {
    QHash<QString, QHash<QString, QByteArray>> areas;
    QString atual;
    QStringList passos;
    bool conecta(const PdaCaptura &pda) override
    {
        passos << u"conecta "_s + pda.idPda;
        atual = pda.idPda;
        return areas.contains(pda.idPda);
    }
    QStringList lista(const QString &mascara) override
    {
        passos << u"lista "_s + mascara;
        QStringList nomes = areas[atual].keys();
        nomes.sort();
        return nomes;
    }
    void baixa(const QString &nome, const QString &pasta) override
    {
        QFile f(QDir(pasta).filePath(nome));
        if (!f.open(QIODevice::WriteOnly))
            throw Error(u"sem pasta"_s);
        f.write(areas[atual].value(nome));
    }
    void apaga(const QString &nome) override
    {
        passos << u"apaga "_s + nome;
        areas[atual].remove(nome);
    }
};

struct CapturaGpsTeste : DocumentosCaptura {
    QTemporaryDir origem;
    OpcoesCapturaGps opcoes{.empresa = 1,
                            .codUsuario = 7,
                            .usuario = u"ANA"_s,
                            .quando = QDateTime(QDate(2024, 5, 6), QTime(10, 11, 12))};
    CapturaGpsTeste()
    {
        db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                  " PRODUTO) VALUES ('Administração AFV', 3, 1, 'Capturar', 'S', 'S', 1)"_s);
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Administração AFV', 3, 1, 'S',"
                  " 'N', 'N')"_s);
        db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ORIGEM_ARQUIVO) VALUES (1, ?)"_s,
                  {origem.path()});
        db().exec(u"UPDATE PDAS_PDA SET ATIVO = 'S', DIRTEMPDOWNLOADPDB = ?"_s, {dir()});
        db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO, ATIVO,"
                  " DIRTEMPDOWNLOADPDB) VALUES (1, 'P2', 'AND', 'W', 'S', ?)"_s,
                  {dir()});
        db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ID_PDA)"
                  " VALUES (1, 10, 'MARIA', 'P2')"_s);
        for (const char *pda : {"P1", "P2"})
            db().exec(u"INSERT INTO PDAS_PDAGPS (COD_EMP, ID_PDA, DIR_SINCRONIZACAO,"
                      " TIPO_MONITORAMENTO) VALUES (1, ?, '/gps', 'V')"_s,
                      {QString::fromLatin1(pda)});
    }
    QStringList textos(const ResultadoCapturaGps &r, const QString &tipo)
    {
        QStringList out;
        for (const LinhaLogGps &l : r.linhas)
            if (l.tipo == tipo)
                out << l.texto;
        return out;
    }
    QString log(const ResultadoCapturaGps &r)
    {
        QFile f(r.arquivoLog);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// The capture monitor's FTP steps connect nothing: each handheld says so in red, the run goes
// on to its foot and saves the log.
TEST_F(CapturaGpsTeste, WithoutFtpStepsEachHandheldSaysSoAndTheLogIsSaved)
{
    TransporteGpsVazio vazio;
    const ResultadoCapturaGps r = ExecutaCapturaGps(db(), opcoes, vazio);
    EXPECT_EQ(r.maximoProgresso, 6);
    EXPECT_EQ(textos(r, u"E"_s), (QStringList{MensagemFtpIndisponivel(u"P1"_s, u"WIN"_s),
                                              MensagemFtpIndisponivel(u"P2"_s, u"AND"_s)}));
    EXPECT_TRUE(r.erro);
    EXPECT_EQ(
        r.arquivoLog,
        QDir(origem.path()).filePath(u"LogsCapturaGPS/Log_CapturaGPS06_05_24_10_11_12.txt"_s));
    EXPECT_TRUE(log(r).contains(MensagemFtpIndisponivel(u"P2"_s, u"AND"_s)));
    EXPECT_TRUE(log(r).contains(u"Log salvo em: "_s + r.arquivoLog));
    EXPECT_EQ(r.mensagem, u"Captura GPS concluída com falhas. Log salvo em: "_s + r.arquivoLog);
    EXPECT_EQ(r.linhas.first().texto, QString(90, u'*'));
    EXPECT_EQ(r.linhas[1].texto, u"Log de Captura PDAs GPS"_s);
    EXPECT_EQ(r.linhas[2].texto, u"Data   : 06/05/2024 10:11:12"_s);
    EXPECT_EQ(r.linhas[3].texto, u"Usuário: ANA"_s);
}

TEST_F(CapturaGpsTeste, NoHandheldWritesHeadAndFootOnly)
{
    db().exec(u"UPDATE PDAS_PDA SET ATIVO = 'N'"_s);
    TransporteGpsVazio vazio;
    ResultadoCapturaGps r = ExecutaCapturaGps(db(), opcoes, vazio);
    EXPECT_EQ(r.maximoProgresso, 0);
    EXPECT_EQ(r.linhas.size(), 8);
    EXPECT_FALSE(r.erro);
    EXPECT_TRUE(r.arquivoLog.isEmpty());
    EXPECT_FALSE(QDir(origem.path()).exists(u"LogsCapturaGPS"_s));
    EXPECT_EQ(r.mensagem, u"Captura GPS concluída!"_s);
    opcoes.automatica = true;
    EXPECT_TRUE(ExecutaCapturaGps(db(), opcoes, vazio).mensagem.isEmpty());
}

// A file refused by the database stays in the area; the others are deleted after their commit.
TEST_F(CapturaGpsTeste, AFailingFileStaysRemoteAndKeepsNoReading)
{
    TransporteFalso ftp;
    ftp.areas[u"P1"_s] = {{u"RotaGPS_gpstracker_1.XML"_s, trilhaPrecisoes("1,2")},
                          {u"RotaGPS_gpstracker_2.XML"_s, trilhaPrecisoes("7,8,9")},
                          {u"../RotaGPS_gpstracker_3.XML"_s, trilhaPrecisoes("1")}};
    ftp.areas[u"P2"_s] = {{u"RotaGPS_gpstracker_4.XML"_s, trilhaPrecisoes("4")}};
    tarvo::testing::FalhaAoGravar falha(db(), u"PDA_LEITURA_GPS"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Insere,
                                        u"NEW.PRECISAO = 8"_s);
    const ResultadoCapturaGps r = ExecutaCapturaGps(db(), opcoes, ftp);
    EXPECT_EQ(r.maximoProgresso, 6);
    EXPECT_EQ(DocumentosCaptura::textos(u"SELECT ID_PDA, PRECISAO FROM PDA_LEITURA_GPS"
                                        " ORDER BY ID_PDA, PRECISAO"_s),
              (QStringList{u"P1|1"_s, u"P1|2"_s, u"P2|4"_s}));
    EXPECT_EQ(ftp.areas[u"P1"_s].keys().size(), 2);
    EXPECT_TRUE(ftp.areas[u"P1"_s].contains(u"RotaGPS_gpstracker_2.XML"_s));
    EXPECT_TRUE(ftp.areas[u"P2"_s].isEmpty());
    const QStringList erros = textos(r, u"E"_s);
    ASSERT_EQ(erros.size(), 2);
    EXPECT_TRUE(erros[0].startsWith(u"Arquivo recusado: \"../RotaGPS_gpstracker_3.XML\""_s));
    EXPECT_TRUE(erros[1].startsWith(u"Falha ao inserir leitura no banco de dados. Msg Org:"_s));
    EXPECT_EQ(r.arquivos, 4);
    EXPECT_EQ(r.leituras, 3);
    EXPECT_TRUE(log(r).contains(u"Captura Concluida GPS PDA  : P2-AND"_s));
    // Deleted only after the posting: no deletion of the failing file was asked.
    EXPECT_FALSE(ftp.passos.contains(u"apaga RotaGPS_gpstracker_2.XML"_s));
    EXPECT_TRUE(ftp.passos.contains(u"lista RotaGPS_gpstracker_*.XML"_s));
}

TEST_F(CapturaGpsTeste, TheRunNeedsTheCaptureRight)
{
    TransporteFalso ftp;
    ftp.areas[u"P1"_s] = {{u"RotaGPS_gpstracker_1.XML"_s, trilhaPrecisoes("1")}};
    opcoes.codUsuario = 8;
    EXPECT_THROW(ExecutaCapturaGps(db(), opcoes, ftp), Error);
    EXPECT_TRUE(ftp.passos.isEmpty());
    EXPECT_FALSE(QDir(origem.path()).exists(u"LogsCapturaGPS"_s));
}

TEST_F(CapturaGpsTeste, AHandheldWithoutGpsRowIsARedLine)
{
    db().exec(u"DELETE FROM PDAS_PDAGPS WHERE ID_PDA = 'P2'"_s);
    TransporteFalso ftp;
    ftp.areas[u"P1"_s] = {};
    ftp.areas[u"P2"_s] = {{u"RotaGPS_gpstracker_4.XML"_s, trilhaPrecisoes("4")}};
    const ResultadoCapturaGps r = ExecutaCapturaGps(db(), opcoes, ftp);
    EXPECT_EQ(textos(r, u"E"_s),
              QStringList{u"Não foi encontrada nenhuma configuração adicional para o PDA"
                          " selecionado."_s});
    EXPECT_EQ(ftp.areas[u"P2"_s].size(), 1);
    EXPECT_TRUE(DocumentosCaptura::textos(u"SELECT ID_PDA FROM PDA_LEITURA_GPS"_s).isEmpty());
}

} // namespace
} // namespace tarvo::salesforce::testing
